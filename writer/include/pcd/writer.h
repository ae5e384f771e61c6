// Fixture writer: builds image pac bytes from an upright RGB picture, for tests and
// samples. It encodes by the exact inverse of the display equations, so decoding returns
// the picture within rounding and the loss of 4:2:0 chroma.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pcd::writer {

// Top row first, 3 bytes R, G, B per pixel.
struct RgbImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgb;

  RgbImage() = default;
  RgbImage(uint32_t w, uint32_t h) : width(w), height(h), rgb(size_t{w} * h * 3) {}
  uint8_t* at(uint32_t x, uint32_t y) { return rgb.data() + (size_t{y} * width + x) * 3; }
  const uint8_t* at(uint32_t x, uint32_t y) const { return rgb.data() + (size_t{y} * width + x) * 3; }
};

// One stored level: luma width x height, each chroma plane half that in both directions.
struct Planes {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> y, c1, c2;

  Planes() = default;
  Planes(uint32_t w, uint32_t h, uint8_t luma, uint8_t chroma1, uint8_t chroma2)
      : width(w), height(h), y(size_t{w} * h, luma), c1(size_t{w / 2} * (h / 2), chroma1),
        c2(size_t{w / 2} * (h / 2), chroma2) {}
};

// Base/16, Base/4, Base, in the order of pcd::Level.
using Levels = std::array<Planes, 3>;

// The header fields to store. created/modified are seconds since 1970-01-01 UTC.
struct PacFields {
  uint8_t rotation = 0;   // 0..3, stored in bits 0-1 of the attribute byte
  uint8_t attribute = 0;  // the other bits of the attribute byte
  uint8_t version[2] = {0, 6};
  uint32_t created = 0;
  uint32_t modified = 0;
  uint8_t medium = 8;  // synthetic
  std::string productType;
  std::string scannerVendor;
  std::string scannerProduct;
};

// The landscape picture to store so that the decoder, turning it by the rotation code,
// shows `upright` again. False unless upright is 768x512 (512x768 for codes 1 and 3).
bool storeLandscape(const RgbImage& upright, uint8_t rotation, RgbImage& stored, std::string& error);

// Base from the 768x512 stored picture, each lower level a 2x2 box reduction of the one above.
Levels encodeLevels(const RgbImage& stored);

// Mid-grey planes (luma 128, neutral chroma) of the right size for each level, for
// hand-built fixtures.
Levels neutralLevels();

// The whole file: sector 0, the IPI, the three levels at their offsets. Empty if a level
// has the wrong size.
std::vector<uint8_t> assemble(const PacFields& fields, const Levels& levels);

// storeLandscape, encodeLevels and assemble in one.
bool writeImagePac(const RgbImage& upright, const PacFields& fields, std::vector<uint8_t>& out, std::string& error);

}  // namespace pcd::writer
