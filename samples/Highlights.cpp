#include "Highlights.h"

#include <cstddef>

namespace {

constexpr uint8_t kNeutralC1 = 156;
constexpr uint8_t kNeutralC2 = 137;

// Level sample (x, y) covers scale x scale stored pixels from (x * scale, y * scale).
const uint8_t* markAt(const pcd::writer::RgbImage& marks, uint32_t x, uint32_t y, uint32_t scale) {
  const uint8_t* mark = marks.at(x * scale, y * scale);
  return mark[1] != 0 ? mark : nullptr;
}

void storeInLevel(const pcd::writer::RgbImage& marks, pcd::writer::Planes& level) {
  const uint32_t scale = marks.width / level.width;
  for (uint32_t y = 0; y < level.height; ++y) {
    for (uint32_t x = 0; x < level.width; ++x) {
      const uint8_t* mark = markAt(marks, x, y, scale);
      if (!mark) continue;
      level.y[size_t{y} * level.width + x] = mark[0];
      if (x % 2 == 0 && y % 2 == 0) {
        const size_t chroma = size_t{y / 2} * (level.width / 2) + x / 2;
        level.c1[chroma] = kNeutralC1;
        level.c2[chroma] = kNeutralC2;
      }
    }
  }
}

}  // namespace

// Every level's target: the coded levels' residuals then aim at the same codes.
void storeHighlights(const pcd::writer::RgbImage& marks, pcd::writer::FullLevels& levels) {
  for (pcd::writer::Planes& level : levels.raw) storeInLevel(marks, level);
  storeInLevel(marks, levels.coded.fourBase);
  storeInLevel(marks, levels.coded.sixteenBase);
}
