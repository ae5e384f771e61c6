/*
 * Works out the sizes and header fields of a 24-bit BMP and turns them into the bytes that open
 * the file. layOutBmp must succeed first, since it checks the dimensions that keep the sizes
 * within 32 bits; bmpHeaderBytes then writes out the layout without checking it.
 */
#include "BmpFile.h"

namespace {

constexpr uint32_t kHeadersBytes = kBmpHeadersBytes;

// Rounds the row's bits up to whole 32-bit words: 5 pixels are 120 bits, so 4 words or 16 bytes.
// The 64-bit type keeps the check below from wrapping.
constexpr uint64_t rowStride(uint32_t width) { return (uint64_t{24} * width + 31) / 32 * 4; }

// Within the dimension limit every size fits the format's 32-bit fields.
static_assert(kHeadersBytes + rowStride(kMaxDimension) * kMaxDimension <= UINT32_MAX,
              "largest BMP file");

bool inRange(uint32_t value) { return value >= 1 && value <= kMaxDimension; }

}  // namespace

bool layOutBmp(uint32_t width, uint32_t height, BmpLayout& layout, std::string& error) {
  if (!inRange(width) || !inRange(height)) {
    error = "an image of " + std::to_string(width) + " x " +
            std::to_string(height) + " pixels: the program takes 1 to " +
            std::to_string(kMaxDimension) + " each way";
    return false;
  }
  const auto stride = static_cast<uint32_t>(rowStride(width));
  // For 5 x 2 pixels the file has 54 + 16 * 2 = 86 bytes.
  layout.fileHeader = BmpFileHeader{{'B', 'M'}, kHeadersBytes + stride * height, 0, 0, kHeadersBytes};
  layout.infoHeader = BmpInfoHeader{sizeof(BmpInfoHeader), static_cast<int32_t>(width),
                                    static_cast<int32_t>(height), 1, 24, 0, 0, 0, 0, 0, 0};
  layout.rowStride = stride;
  layout.rows = height;
  return true;
}

std::array<uint8_t, kBmpHeadersBytes> bmpHeaderBytes(const BmpLayout& layout) {
  std::array<uint8_t, kBmpHeadersBytes> bytes{};
  size_t at = 0;
  // Writes the low byte first by shifting, whatever the processor's order: 54 in 4 bytes gives 54,
  // 0, 0, 0.
  const auto put = [&bytes, &at](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at++] = static_cast<uint8_t>(value >> (8 * i));
  };
  const BmpFileHeader& file = layout.fileHeader;
  const BmpInfoHeader& info = layout.infoHeader;
  bytes[at++] = static_cast<uint8_t>(file.type[0]);
  bytes[at++] = static_cast<uint8_t>(file.type[1]);
  put(file.fileBytes, 4);
  put(file.reserved1, 2);
  put(file.reserved2, 2);
  put(file.pixelOffset, 4);
  put(info.size, 4);
  put(static_cast<uint32_t>(info.width), 4);
  put(static_cast<uint32_t>(info.height), 4);
  put(info.planes, 2);
  put(info.bitCount, 2);
  put(info.compression, 4);
  put(info.imageBytes, 4);
  put(static_cast<uint32_t>(info.xPixelsPerMeter), 4);
  put(static_cast<uint32_t>(info.yPixelsPerMeter), 4);
  put(info.coloursUsed, 4);
  put(info.coloursImportant, 4);
  return bytes;
}
