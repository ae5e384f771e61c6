/*
 * Checks fileFraction, the share of a file done given the rows before a strip and the strip's own
 * percentage, and renderBar, which draws such a share as text.
 */
#include <gtest/gtest.h>

#include "ProgressBar.h"

namespace {

TEST(ProgressBar, FileFractionCountsTheRowsBeforeTheStrip) {
  struct Case {
    int32_t rowsBefore, stripRows, percent, height;
    double expected;
  };
  // Rows done are rowsBefore + stripRows * percent / 100: 256 + 16 * 50 / 100 = 264 of 512. A
  // height of 0 gives 0 rather than a division by zero.
  const Case cases[] = {
      {0, 16, 0, 512, 0.0},
      {0, 16, 100, 512, 16.0 / 512},
      {256, 16, 50, 512, 264.0 / 512},
      {496, 16, 100, 512, 1.0},
      {504, 8, 100, 512, 1.0},      // a short last strip
      {0, 16, 150, 512, 16.0 / 512},  // percentages are clamped
      {32, 16, -5, 512, 32.0 / 512},
      {0, 16, 50, 0, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(fileFraction(c.rowsBefore, c.stripRows, c.percent, c.height), c.expected)
        << c.rowsBefore << " " << c.percent;
}

TEST(ProgressBar, Rendering) {
  struct Case {
    double fraction;
    size_t width;
    const char* name;
    const char* expected;
  };
  // Cells and percentage round down, so 0.999 of 10 cells shows 9 and 99%: a full bar means done.
  const Case cases[] = {
      {0.0, 4, "", "[----]   0%  "},
      {0.5, 10, "a.pcd", "[#####-----]  50%  a.pcd"},
      {0.999, 10, "b", "[#########-]  99%  b"},
      {1.0, 4, "c", "[####] 100%  c"},
      {1.5, 4, "c", "[####] 100%  c"},
      {-1.0, 4, "c", "[----]   0%  c"},
  };
  for (const Case& c : cases) EXPECT_EQ(renderBar(c.fraction, c.width, c.name), c.expected);
}

}  // namespace
