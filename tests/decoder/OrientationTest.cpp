// Where each stored corner appears for each rotation code, from a file whose picture was
// stored with code 0 and then relabelled, so the writer's own rotation plays no part.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Fixtures.h"

namespace {

// Corners of the stored marker scene, 40 + (7x + 13y) mod 160 on a 768 x 512 picture.
constexpr int kTopLeft = 40;       // (0, 0)
constexpr int kTopRight = 129;     // (767, 0): 5369 mod 160 = 89
constexpr int kBottomLeft = 123;   // (0, 511): 6643 mod 160 = 83
constexpr int kBottomRight = 52;   // (767, 511): 12012 mod 160 = 12

struct Case {
  uint8_t rotation;
  uint32_t width, height;
  // Stored corner shown first in presented row 0 (the bottom of the upright picture),
  // last in row 0, first in the last row, last in the last row.
  int rowZeroFirst, rowZeroLast, lastRowFirst, lastRowLast;
};

constexpr Case kCases[] = {
    {0, 768, 512, kBottomLeft, kBottomRight, kTopLeft, kTopRight},
    // A quarter turn counter-clockwise: the right edge becomes the top.
    {1, 512, 768, kTopLeft, kBottomLeft, kTopRight, kBottomRight},
    {2, 768, 512, kTopRight, kTopLeft, kBottomRight, kBottomLeft},
    // A quarter turn clockwise: the left edge becomes the top.
    {3, 512, 768, kBottomRight, kTopRight, kBottomLeft, kTopLeft},
};

TEST(Orientation, StoredCornersLandWhereTheRotationCodeSays) {
  const std::vector<uint8_t> stored = pcd::test::scenePac("marker", 0);
  for (const Case& c : kCases) {
    SCOPED_TRACE("rotation " + std::to_string(c.rotation));
    std::vector<uint8_t> pac = stored;
    pcd::test::setRotation(pac, c.rotation);
    const pcd::test::Decoded d = pcd::test::decodeAll(pac, pcd::Level::Base);
    ASSERT_EQ(d.width, c.width);
    ASSERT_EQ(d.height, c.height);
    const auto grey = [&](uint32_t row, uint32_t column) {
      const uint8_t* p = d.bgr.data() + (size_t{row} * d.width + column) * 3;
      EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);
      return int{p[0]};
    };
    EXPECT_NEAR(grey(0, 0), c.rowZeroFirst, 1);
    EXPECT_NEAR(grey(0, d.width - 1), c.rowZeroLast, 1);
    EXPECT_NEAR(grey(d.height - 1, 0), c.lastRowFirst, 1);
    EXPECT_NEAR(grey(d.height - 1, d.width - 1), c.lastRowLast, 1);
  }
}

}  // namespace
