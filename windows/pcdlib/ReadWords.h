#pragma once
// Our PCDLIB32.dll's 16-bit read, beyond the library's five ordinals: a rectangle as rows of
// B, G, R 16-bit little-endian words, 6 bytes a pixel, in the rendering that
// PCDLIB_HIGHLIGHTS chose at the open. The same rectangle, clipping, progress and thread
// rules as the 24-bit read (ordinal 2), with lineBytes the caller's: pixel (r, c) goes to
// buffer + (r - top) * lineBytes + (c - left) * 6. Exported by ordinal only
// (PCDLIB32-extra.def); a host looks it up with GetProcAddress.
#include <cstdint>

#include "PcdLib.h"

extern "C" {

// ordinal 102
PcdStatus __cdecl PcdLibReadWords(PcdImageHandle image, const PcdRect* rect, void* buffer, uint32_t lineBytes);
}

using PcdLibReadWordsFunction = PcdStatus(__cdecl*)(PcdImageHandle, const PcdRect*, void*, uint32_t);
constexpr uint16_t kReadWordsOrdinal = 102;
