#include "BmpFile.h"

namespace {

constexpr uint32_t kHeadersBytes = sizeof(BmpFileHeader) + sizeof(BmpInfoHeader);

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
  layout.fileHeader = BmpFileHeader{{'B', 'M'}, kHeadersBytes + stride * height, 0, 0, kHeadersBytes};
  layout.infoHeader = BmpInfoHeader{sizeof(BmpInfoHeader), static_cast<int32_t>(width),
                                    static_cast<int32_t>(height), 1, 24, 0, 0, 0, 0, 0, 0};
  layout.rowStride = stride;
  layout.rows = height;
  return true;
}
