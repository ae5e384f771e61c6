/*
 * Converts an RGB picture to luma and half-size chroma planes and derives the smaller levels by
 * repeated halving. encodeLevels takes its input as Base, while encodeFullLevels takes it as
 * 16Base and halves twice to reach Base. Each smaller level is made from the rounded samples of
 * the one above it, not from the picture, so the order of the halvings is fixed. neutralLevels
 * needs no picture and fills the three raw levels with constant values.
 */
#include <cmath>
#include <utility>

#include "pcd/Level.h"
#include "pcd/Writer.h"

namespace pcd::writer {

namespace {

// The chroma of a grey pixel: with R = G = B both differences from L are 0, which leaves just
// these offsets.
constexpr uint8_t kC1Neutral = 156;
constexpr uint8_t kC2Neutral = 137;

uint8_t toByte(double value) {
  // Halves round up. The clamp must come before the cast, because converting a double outside the
  // range of the target type is undefined.
  const double rounded = std::floor(value + 0.5);
  return static_cast<uint8_t>(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
}

// Each output sample is the rounded mean of a 2x2 block of the input.
std::vector<uint8_t> halve(const std::vector<uint8_t>& plane, uint32_t width, uint32_t height) {
  // An odd last column or row would be left out of the result.
  const uint32_t w = width / 2, h = height / 2;
  std::vector<uint8_t> out(size_t{w} * h);
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* top = plane.data() + size_t{2 * y} * width;
    const uint8_t* bottom = top + width;
    for (uint32_t x = 0; x < w; ++x) {
      // The 2 added before the division rounds to nearest, halves up: 1, 2, 2, 1 sum to 6, and 8 /
      // 4 gives 2.
      out[size_t{y} * w + x] = static_cast<uint8_t>((top[2 * x] + top[2 * x + 1] + bottom[2 * x] + bottom[2 * x + 1] + 2) / 4);
    }
  }
  return out;
}

Planes halve(const Planes& level) {
  Planes out;
  out.width = level.width / 2;
  out.height = level.height / 2;
  out.y = halve(level.y, level.width, level.height);
  // The chroma planes already have half the level's width and height, so those are the input sizes
  // here.
  out.c1 = halve(level.c1, level.width / 2, level.height / 2);
  out.c2 = halve(level.c2, level.width / 2, level.height / 2);
  return out;
}

// Base as given, Base/4 and Base/16 reduced from it.
Levels reducedFrom(Planes base) {
  Levels levels;
  levels[static_cast<size_t>(Level::BaseOver4)] = halve(base);
  levels[static_cast<size_t>(Level::BaseOver16)] = halve(levels[static_cast<size_t>(Level::BaseOver4)]);
  // `base` is moved last because the first halving still reads it.
  levels[static_cast<size_t>(Level::Base)] = std::move(base);
  return levels;
}

}  // namespace

// The inverse of the display decode: L = 0.299 R + 0.587 G + 0.114 B, Y = L / 1.3584,
// C1 = (B - L) / 2.2179 + 156, C2 = (R - L) / 1.8215 + 137; chroma is the mean over each
// 2x2 block before it is rounded.
Planes toYcc(const RgbImage& stored) {
  Planes level(stored.width, stored.height, 0, 0, 0);
  for (uint32_t by = 0; by < stored.height / 2; ++by) {
    for (uint32_t bx = 0; bx < stored.width / 2; ++bx) {
      // The differences are summed unrounded over the block, so chroma is rounded just once. Four
      // pixels of pure blue have L = 29.07: Y becomes 21, C1 comes to about 257.9 and is clamped
      // to 255, and C2 becomes 121.
      double blueMinusL = 0, redMinusL = 0;
      for (uint32_t dy = 0; dy < 2; ++dy) {
        for (uint32_t dx = 0; dx < 2; ++dx) {
          const uint32_t x = 2 * bx + dx, y = 2 * by + dy;
          const uint8_t* p = stored.at(x, y);
          const double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
          level.y[size_t{y} * stored.width + x] = toByte(l / 1.3584);
          blueMinusL += p[2] - l;
          redMinusL += p[0] - l;
        }
      }
      const size_t at = size_t{by} * (stored.width / 2) + bx;
      level.c1[at] = toByte(blueMinusL / 4 / 2.2179 + kC1Neutral);
      level.c2[at] = toByte(redMinusL / 4 / 1.8215 + kC2Neutral);
    }
  }
  return level;
}

Levels encodeLevels(const RgbImage& stored) { return reducedFrom(toYcc(stored)); }

FullLevels encodeFullLevels(const RgbImage& stored) {
  FullLevels levels;
  levels.coded.sixteenBase = toYcc(stored);
  levels.coded.fourBase = halve(levels.coded.sixteenBase);
  levels.raw = reducedFrom(halve(levels.coded.fourBase));
  return levels;
}

Levels neutralLevels() {
  Levels levels;
  for (const Level level : {Level::BaseOver16, Level::BaseOver4, Level::Base}) {
    const LevelGeometry g = geometry(level);
    levels[static_cast<size_t>(level)] = Planes(g.width, g.height, 128, kC1Neutral, kC2Neutral);
  }
  return levels;
}

}  // namespace pcd::writer
