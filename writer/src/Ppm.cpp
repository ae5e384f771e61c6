#include "pcd/Ppm.h"

#include <algorithm>
#include <cctype>

namespace pcd::writer {

namespace {

// Largest side accepted: far above any level, small enough that width * height * 3 cannot
// overflow even a 32-bit size_t.
constexpr uint32_t kMaxSide = 16384;

class HeaderReader {
 public:
  explicit HeaderReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  // A decimal field after white space and '#' comments; false if there is none.
  bool number(uint32_t& value) {
    skipSpaceAndComments();
    size_t digits = 0;
    value = 0;
    while (at_ < bytes_.size() && std::isdigit(bytes_[at_]) && digits < 6) {
      value = value * 10 + (bytes_[at_++] - '0');
      ++digits;
    }
    return digits > 0 && (at_ == bytes_.size() || !std::isdigit(bytes_[at_]));
  }
  // The raster starts after exactly one white-space byte.
  bool endOfHeader() {
    if (at_ >= bytes_.size() || !std::isspace(bytes_[at_])) return false;
    ++at_;
    return true;
  }
  size_t position() const { return at_; }

 private:
  void skipSpaceAndComments() {
    while (at_ < bytes_.size()) {
      if (bytes_[at_] == '#') {
        while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
      } else if (std::isspace(bytes_[at_])) {
        ++at_;
      } else {
        return;
      }
    }
  }

  const std::vector<uint8_t>& bytes_;
  size_t at_ = 2;  // after the magic
};

}  // namespace

bool parsePpm(const std::vector<uint8_t>& bytes, RgbImage& out, std::string& error) {
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') {
    error = "not a binary PPM (P6)";
    return false;
  }
  HeaderReader header(bytes);
  uint32_t width = 0, height = 0, maxval = 0;
  if (!header.number(width) || !header.number(height) || !header.number(maxval) || !header.endOfHeader()) {
    error = "malformed PPM header";
    return false;
  }
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || maxval != 255) {
    error = "PPM must be 1.." + std::to_string(kMaxSide) + " pixels a side with maxval 255";
    return false;
  }
  const size_t raster = size_t{width} * height * 3;
  if (bytes.size() - header.position() < raster) {
    error = "PPM raster is truncated";
    return false;
  }
  out = RgbImage(width, height);
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(header.position()), raster, out.rgb.begin());
  return true;
}

}  // namespace pcd::writer
