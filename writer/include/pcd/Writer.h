// Fixture writer: builds image pac bytes from an upright RGB picture, for tests and
// samples. It encodes by the exact inverse of the display equations, so decoding returns
// the picture within rounding and the loss of 4:2:0 chroma.
//
// Two sizes of picture: Base size (768 x 512) gives a file of the three uncompressed levels;
// full size (3072 x 2048) gives the coded levels 4Base and 16Base as well, each coded in
// closed loop against what a reader rebuilds of the level below.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pcd/Level.h"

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

// The two coded levels in stored (landscape) geometry: 4Base (1536 x 1024, chroma 768 x 512)
// and 16Base (3072 x 2048, chroma 1536 x 1024). A level not written is left empty.
struct CodedPlanes {
  Planes fourBase;
  Planes sixteenBase;
};

// Every level of a full-size picture. The coded ones are the targets the residuals aim at;
// the 4Base chroma target only serves as the source of Base chroma, since 4Base codes none.
struct FullLevels {
  Levels raw;
  CodedPlanes coded;
};

// The header fields to store. created/modified are seconds since 1970-01-01 UTC.
struct PacFields {
  uint8_t rotation = 0;   // 0..3, stored in bits 0-1 of the attribute byte
  uint8_t attribute = 0;  // the other bits; with a coded level the writer sets bits 2-3 too
  uint8_t version[2] = {0, 6};
  uint32_t created = 0;
  uint32_t modified = 0;
  uint8_t medium = 8;  // synthetic
  std::string productType;
  std::string scannerVendor;
  std::string scannerProduct;
};

// The landscape picture to store so that the decoder, turning it by the rotation code,
// shows `upright` again. False unless upright is 768x512 or 3072x2048 (turned a quarter for
// codes 1 and 3).
bool storeLandscape(const RgbImage& upright, uint8_t rotation, RgbImage& stored, std::string& error);

// The picture's YCC planes, by the inverse of the display decode; width and height even.
Planes toYcc(const RgbImage& picture);

// Base from the 768x512 stored picture, each lower level a 2x2 box reduction of the one above.
Levels encodeLevels(const RgbImage& stored);

// 16Base from the 3072x2048 stored picture, each lower level a 2x2 box reduction of the one
// above: 4Base from 16Base, Base from 4Base, and so on.
FullLevels encodeFullLevels(const RgbImage& stored);

// Mid-grey planes (luma 128, neutral chroma) of the right size for each level, for
// hand-built fixtures.
Levels neutralLevels();

// The whole file: sector 0, the IPI, the three levels at their offsets. Empty if a level
// has the wrong size.
std::vector<uint8_t> assemble(const PacFields& fields, const Levels& levels);

// The whole file up to `highest` (Base, FourBase or SixteenBase). At Base it is the file of
// assemble() above. With a coded level the attribute byte says which level is the highest,
// the header holds where each coded level ends, and `decoded`, if given, receives the planes
// a reader rebuilds at the coded levels written. Empty if a level has the wrong size or the
// highest level is none of those three.
std::vector<uint8_t> assemble(const PacFields& fields, const FullLevels& levels, Level highest,
                              CodedPlanes* decoded = nullptr);

// storeLandscape, encodeLevels and assemble in one, from a Base-size picture.
bool writeImagePac(const RgbImage& upright, const PacFields& fields, std::vector<uint8_t>& out, std::string& error);

// The same from a full-size picture (3072x2048, 2048x3072 for codes 1 and 3), up to `highest`.
bool writeFullSizePac(const RgbImage& upright, const PacFields& fields, std::vector<uint8_t>& out,
                      std::string& error, Level highest = Level::SixteenBase, CodedPlanes* decoded = nullptr);

// A disc's overview file: the header counting `count` thumbnails, then each picture
// (192 x 128, as shown) stored as a Base/16 level, in order. Empty if a thumbnail has
// another size.
std::vector<uint8_t> writeOverview(const std::vector<RgbImage>& thumbnails, uint16_t count);

}  // namespace pcd::writer
