#pragma once
// The Photo CD access library PCDLIB32.dll as its callers see it: five operations,
// imported by ordinal only, each with the caller removing its arguments.
#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 4, "PCDLIB32.dll is a 32-bit library");

extern "C" {

// Names one open image; 0 means none.
using PcdImageHandle = uint32_t;

// 16-bit status of open, size and read: 0 is success, anything else a failure.
using PcdStatus = int16_t;

// A rectangle of the presented image. Filled by PcdLibSize, bottom holds the
// height and right the width; a read covers rows top..bottom-1, columns left..right.
struct PcdRect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};
static_assert(sizeof(PcdRect) == 8, "four signed 16-bit values in a row");
static_assert(offsetof(PcdRect, top) == 0 && offsetof(PcdRect, left) == 2 &&
              offsetof(PcdRect, bottom) == 4 && offsetof(PcdRect, right) == 6,
              "element order");

// Called by the library while it reads: work done, total work, and the value given at
// registration. Only the low 16 bits of done and total are meaningful, as signed values.
using PcdProgressRelay = int32_t(__cdecl*)(int32_t done, int32_t total, uint32_t value);

// ordinal 5: opens the file; on success stores the image's handle at *image.
PcdStatus __cdecl PcdLibOpen(const char* fileName, PcdImageHandle* image);
// ordinal 6: releases the image.
void __cdecl PcdLibClose(PcdImageHandle image);
// ordinal 16: the presented size, as bottom (height) and right (width).
PcdStatus __cdecl PcdLibSize(PcdImageHandle image, PcdRect* size);
// ordinal 4: registers the relay that reads of this image report to.
PcdStatus __cdecl PcdLibProgress(PcdImageHandle image, PcdProgressRelay relay, uint32_t value);
// ordinal 2: decodes the rectangle into buffer, lineBytes bytes per line.
PcdStatus __cdecl PcdLibRead(PcdImageHandle image, const PcdRect* rect, void* buffer,
                             uint32_t lineBytes);
}
