// Pixels of a hand-built Base/16 level, worked out by hand from the display equations and
// the 3/4-1/4 chroma weights (L = 1.3584 * 100 = 135.84 wherever Y is 100).
#include <gtest/gtest.h>

#include "Fixtures.h"

namespace {

using pcd::Level;

struct Expected {
  const char* why;
  uint32_t x, y;  // stored column and row; rotation 0, so upright too
  uint8_t r, g, b;
};

// C1 = 172 at chroma (0, 0) and 140 at (95, 63); C2 = 157 at (5, 3); C1 = 0 at (15, 10)
// with Y = 10 under it; Y = 200 at (40, 40); everything else Y = 100 and neutral chroma.
constexpr Expected kPixels[] = {
    {"corner takes its sample whole: c1 = 2.2179*16", 0, 0, 136, 129, 171},
    {"3/4*172 + 1/4*156 = 168 across", 1, 0, 136, 131, 162},
    {"next block, 1/4 of 172: 160", 2, 0, 136, 134, 145},
    {"3/4 of 168 + 1/4 of the row below: 165", 1, 1, 136, 132, 156},
    {"diagonal 1/16: 157", 2, 2, 136, 135, 138},
    {"beyond the sample's reach", 3, 3, 136, 136, 136},
    {"far corner clamped on two sides: 140", 191, 127, 136, 143, 100},
    {"clamped below, 3/4*140 + 1/4*156 = 144", 190, 127, 136, 141, 109},
    {"C2 9/16*157 + 7/16*137 = 148.25", 10, 6, 156, 125, 136},
    {"same weights from the other side", 11, 7, 156, 125, 136},
    {"C1 7/16*156 = 68.25 under Y 10: blue clips to 0", 30, 20, 14, 51, 0},
    {"Y 200 gives 271.68: clips to 255", 40, 40, 255, 255, 255},
};

std::vector<uint8_t> handBuiltPac() {
  pcd::writer::Levels levels = pcd::writer::neutralLevels();
  pcd::writer::Planes& level = levels[static_cast<size_t>(Level::BaseOver16)];
  const uint32_t w = level.width, half = w / 2;
  std::fill(level.y.begin(), level.y.end(), 100);
  level.c1[0] = 172;
  level.c1[63 * half + 95] = 140;
  level.c2[3 * half + 5] = 157;
  level.c1[10 * half + 15] = 0;
  for (uint32_t y : {20, 21}) {
    for (uint32_t x : {30, 31}) level.y[y * w + x] = 10;
  }
  level.y[40 * w + 40] = 200;
  return pcd::writer::assemble(pcd::writer::PacFields{}, levels);
}

TEST(Pixels, HandBuiltLevelMatchesHandWorkedValues) {
  const pcd::test::Decoded decoded = pcd::test::decodeAll(handBuiltPac(), Level::BaseOver16);
  ASSERT_EQ(decoded.width, 192u);
  ASSERT_EQ(decoded.height, 128u);
  for (const Expected& e : kPixels) {
    const uint8_t* p = decoded.upright(e.x, e.y);
    EXPECT_EQ(+p[2], +e.r) << e.why;
    EXPECT_EQ(+p[1], +e.g) << e.why;
    EXPECT_EQ(+p[0], +e.b) << e.why;
  }
}

}  // namespace
