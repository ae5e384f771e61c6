/*
 * Turns the module's bitmap header into the file header, row stride and row count. The header is
 * checked before any arithmetic; a rejected one sets error and leaves layout untouched.
 */
#include "BmpFile.h"

namespace {

constexpr uint32_t kHeadersBytes = sizeof(BmpFileHeader) + sizeof(BITMAPINFOHEADER);

// Rounds a row up to whole 32-bit words: width 5 has 120 bits, and 151 / 32 * 4 gives 16 bytes.
constexpr uint64_t rowStride(uint32_t width) { return (uint64_t{24} * width + 31) / 32 * 4; }

// Within the dimension limit every size fits the format's 32-bit fields.
static_assert(kHeadersBytes + rowStride(kMaxDimension) * kMaxDimension <= UINT32_MAX,
              "largest BMP file");

bool inRange(int32_t value) { return value >= 1 && value <= kMaxDimension; }

}  // namespace

bool layOutBmp(const BITMAPINFOHEADER& info, BmpLayout& layout, std::string& error) {
  if (info.biSize != sizeof(BITMAPINFOHEADER) || info.biPlanes != 1 || info.biBitCount != 24 ||
      info.biCompression != BI_RGB) {
    error = "the module's bitmap header is not a 24-bit uncompressed one";
    return false;
  }
  // A negative height, which marks a top-down bitmap, is refused here too.
  if (!inRange(info.biWidth) || !inRange(info.biHeight)) {
    error = "the module reports an image of " + std::to_string(info.biWidth) + " x " +
            std::to_string(info.biHeight) + " pixels";
    return false;
  }
  const auto width = static_cast<uint32_t>(info.biWidth);
  const auto height = static_cast<uint32_t>(info.biHeight);
  const auto stride = static_cast<uint32_t>(rowStride(width));
  layout.fileHeader =
      BmpFileHeader{{'B', 'M'}, kHeadersBytes + stride * height, 0, 0, kHeadersBytes};
  layout.rowStride = stride;
  layout.rows = height;
  return true;
}
