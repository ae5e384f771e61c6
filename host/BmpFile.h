#pragma once
// The layout of the BMP files pcd2bmp writes: a file header, the module's
// BITMAPINFOHEADER, then the bottom-up rows exactly as the module delivers them.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct BmpFileHeader {
  char type[2];  // "BM"
  uint32_t fileBytes;
  uint16_t reserved1;
  uint16_t reserved2;
  uint32_t pixelOffset;  // from the start of the file
};
#pragma pack(pop)
static_assert(sizeof(BmpFileHeader) == 14, "BMP file header size");
static_assert(offsetof(BmpFileHeader, fileBytes) == 2 && offsetof(BmpFileHeader, reserved1) == 6 &&
                  offsetof(BmpFileHeader, reserved2) == 8 &&
                  offsetof(BmpFileHeader, pixelOffset) == 10,
              "BMP file header fields");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "bitmap info header size");

struct BmpLayout {
  BmpFileHeader fileHeader;
  uint32_t rowStride;  // bytes per row, a multiple of 4
  uint32_t rows;
};

// Largest width and height: the module addresses rows and columns with 16-bit values.
constexpr int32_t kMaxDimension = 32767;

// Lays out the file for the module's header; false with the reason when the header does
// not describe a bottom-up 24-bit BI_RGB image of 1..kMaxDimension pixels each way.
bool layOutBmp(const BITMAPINFOHEADER& info, BmpLayout& layout, std::string& error);
