/*
 * Takes a BMP apart into plain values and a copy of its pixel data.
 */
#include "BmpReading.h"

namespace {

// Lowest byte first: 36 00 00 00 in hex gives 54. The caller must make sure that at + size lies
// within bytes.
uint32_t le(const std::vector<uint8_t>& bytes, size_t at, size_t size) {
  uint32_t value = 0;
  for (size_t i = 0; i < size; ++i) value |= uint32_t{bytes[at + i]} << (8 * i);
  return value;
}

}  // namespace

bool readBmp(const std::vector<uint8_t>& bytes, BmpContents& bmp, std::string& error) {
  // Checking for both headers once covers the reads below, the last of which ends at byte 34.
  constexpr size_t kHeaders = 14 + 40;
  if (bytes.size() < kHeaders || bytes[0] != 'B' || bytes[1] != 'M') {
    error = "no BMP file header";
    return false;
  }
  bmp.fileBytes = le(bytes, 2, 4);
  bmp.pixelOffset = le(bytes, 10, 4);
  bmp.infoBytes = le(bytes, 14, 4);
  bmp.width = static_cast<int32_t>(le(bytes, 18, 4));
  bmp.height = static_cast<int32_t>(le(bytes, 22, 4));
  bmp.planes = static_cast<uint16_t>(le(bytes, 26, 2));
  bmp.bitCount = static_cast<uint16_t>(le(bytes, 28, 2));
  bmp.compression = le(bytes, 30, 4);
  // An offset equal to the file's size passes and leaves rows empty.
  if (bmp.pixelOffset < kHeaders || bmp.pixelOffset > bytes.size()) {
    error = "pixel offset outside the file";
    return false;
  }
  bmp.rows.assign(bytes.begin() + bmp.pixelOffset, bytes.end());
  return true;
}
