#pragma once
// The layout of the BMP files pcd2bmp writes: a file header, a 40-byte info header of a
// bottom-up 24-bit uncompressed image, then the rows bottom row first, each padded to a
// multiple of 4 bytes. Little-endian fields on any processor: the records below are written
// out field by field (bmpHeaderBytes).
#include <array>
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

struct BmpInfoHeader {
  uint32_t size;  // of this header, 40
  int32_t width;
  int32_t height;  // positive: bottom-up
  uint16_t planes;
  uint16_t bitCount;
  uint32_t compression;  // 0, uncompressed
  uint32_t imageBytes;   // 0: may be left out when uncompressed
  int32_t xPixelsPerMeter;
  int32_t yPixelsPerMeter;
  uint32_t coloursUsed;
  uint32_t coloursImportant;
};
#pragma pack(pop)
static_assert(sizeof(BmpFileHeader) == 14, "BMP file header size");
static_assert(offsetof(BmpFileHeader, fileBytes) == 2 && offsetof(BmpFileHeader, reserved1) == 6 &&
                  offsetof(BmpFileHeader, reserved2) == 8 &&
                  offsetof(BmpFileHeader, pixelOffset) == 10,
              "BMP file header fields");
static_assert(sizeof(BmpInfoHeader) == 40, "bitmap info header size");

struct BmpLayout {
  BmpFileHeader fileHeader;
  BmpInfoHeader infoHeader;
  uint32_t rowStride;  // bytes per row, a multiple of 4
  uint32_t rows;
};

// Largest width and height: the format module addresses rows and columns with 16-bit values.
constexpr uint32_t kMaxDimension = 32767;

// Lays out the file of an image of width x height pixels; false with the reason when either
// is outside 1..kMaxDimension.
bool layOutBmp(uint32_t width, uint32_t height, BmpLayout& layout, std::string& error);

// The two headers as the file holds them: every field little-endian, on any processor.
constexpr size_t kBmpHeadersBytes = sizeof(BmpFileHeader) + sizeof(BmpInfoHeader);
std::array<uint8_t, kBmpHeadersBytes> bmpHeaderBytes(const BmpLayout& layout);
