// The x2 interpolation on its own: the worked example, the edge rules, and the clamp of
// prediction plus residual.
#include <gtest/gtest.h>

#include <vector>

#include "pcd/Interpolate.h"

namespace {

std::vector<uint8_t> interpolatePlane(const std::vector<uint8_t>& source, uint32_t width, uint32_t height) {
  std::vector<uint8_t> target(size_t{4} * width * height);
  for (uint32_t ty = 0; ty < 2 * height; ++ty) {
    pcd::interpolateRow(source.data(), width, height, width, ty, target.data() + size_t{ty} * 2 * width);
  }
  return target;
}

TEST(Interpolate, WorkedExample) {
  const std::vector<uint8_t> expected = {10, 16, 21, 21, 20, 25, 31, 31, 30, 35, 40, 40, 30, 35, 40, 40};
  EXPECT_EQ(interpolatePlane({10, 21, 30, 40}, 2, 2), expected);
}

// Every sample against the formulas, on a plane wide enough for the vectorised loops and
// with odd sums in every position, so that a second rounding or a swapped neighbour shows.
TEST(Interpolate, EverySampleOfALargerPlaneFollowsTheFormulas) {
  const uint32_t w = 67, h = 9;
  std::vector<uint8_t> s(size_t{w} * h);
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<uint8_t>((i * 97 + i / w * 31) % 256);
  const std::vector<uint8_t> t = interpolatePlane(s, w, h);
  const auto at = [&](uint32_t y, uint32_t x) -> int { return s[size_t{std::min(y, h - 1)} * w + std::min(x, w - 1)]; };
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const uint8_t* row0 = t.data() + size_t{2 * y} * 2 * w;
      const uint8_t* row1 = row0 + 2 * w;
      SCOPED_TRACE(testing::Message() << "source (" << y << ", " << x << ")");
      EXPECT_EQ(row0[2 * x], at(y, x));
      EXPECT_EQ(row0[2 * x + 1], (at(y, x) + at(y, x + 1) + 1) / 2);
      EXPECT_EQ(row1[2 * x], (at(y, x) + at(y + 1, x) + 1) / 2);
      EXPECT_EQ(row1[2 * x + 1], (at(y, x) + at(y, x + 1) + at(y + 1, x) + at(y + 1, x + 1) + 2) / 4);
    }
  }
}

TEST(Interpolate, ResidualsAreAddedAndClampedNeverWrapped) {
  const std::vector<uint8_t> source = {250, 250, 5, 5};
  const int8_t residuals[] = {10, -10, 127, -128};
  uint8_t row[4];
  pcd::predictAndAdd(source.data(), 2, 2, 2, 0, residuals, row);
  EXPECT_EQ(row[0], 255);
  EXPECT_EQ(row[1], 240);
  EXPECT_EQ(row[2], 255);
  EXPECT_EQ(row[3], 122);
  pcd::predictAndAdd(source.data(), 2, 2, 2, 3, residuals, row);
  EXPECT_EQ(row[0], 15);
  EXPECT_EQ(row[1], 0);
  EXPECT_EQ(row[2], 132);
  EXPECT_EQ(row[3], 0);
}

}  // namespace
