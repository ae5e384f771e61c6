#include <gtest/gtest.h>

#include "ProgressBar.h"

namespace {

TEST(ProgressBar, BatchFractionCountsFinishedFilesAndTheShareOfThoseInFlight) {
  struct Case {
    BatchProgress progress;
    double expected;
  };
  const Case cases[] = {
      {{0, 12, 0.0}, 0.0},
      {{3, 12, 0.0}, 3.0 / 12},
      {{3, 12, 2.5}, 5.5 / 12},  // three done, four in flight between them at 2.5 files
      {{12, 12, 0.0}, 1.0},
      {{0, 1, 0.25}, 0.25},
      {{11, 12, 1.5}, 1.0},    // clamped
      {{0, 12, -0.5}, 0.0},    // clamped
      {{0, 0, 0.0}, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(batchFraction(c.progress), c.expected)
        << c.progress.done << "/" << c.progress.total << " + " << c.progress.inFlight;
}

TEST(ProgressBar, DisplayColumnsCountWideCharactersTwice) {
  const std::pair<const char*, size_t> cases[] = {
      {"", 0},
      {"a.pcd", 5},
      {u8"café.pcd", 8},
      {u8"фото.pcd", 8},
      {u8"写真.pcd", 8},
      {u8"😀.pcd", 6},  // one character outside the BMP: a surrogate pair, two columns
  };
  for (const auto& [text, columns] : cases) EXPECT_EQ(displayColumns(text), columns) << text;
}

TEST(ProgressBar, LinesAtSeveralWidths) {
  struct Case {
    size_t columns;
    BatchProgress progress;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      // A third of the width for the bar, 10 to 40 cells; the counts only for a batch.
      {80, {0, 1, 0.5}, "a.pcd", "[#############-------------]  50%  a.pcd"},
      {79, {3, 12, 0.0}, "", "[######--------------------]  25%  3/12"},
      {200, {6, 12, 0.0}, "x", "[####################--------------------]  50%  6/12  x"},
      {40, {1, 4, 1.0}, "", "[######-------]  50%  1/4"},
      // Too narrow for everything: the name is shortened from its start, ...
      {40, {1, 4, 1.0}, "IMAGES/IMG0001.PCD", "[######-------]  50%  1/4  ...G0001.PCD"},
      {40, {0, 1, 0.0}, u8"写真写真写真写真写真.pcd", u8"[-------------]   0%  ...真写真写真.pcd"},
      // ... then left out, then the counts, then the bar narrows.
      {30, {1, 4, 1.0}, "IMAGES/IMG0001.PCD", "[#####-----]  50%  1/4"},
      {20, {10, 100, 0.0}, "", "[#---------]  10%"},
      {16, {1, 2, 0.0}, "", "[####----]  50%"},
      {8, {1, 2, 0.0}, "", " 50%"},  // no room for a bar
      {4, {1, 2, 0.0}, "", ""},
      {0, {1, 2, 0.0}, "", ""},
      {80, {1, 1, 0.0}, "", "[##########################] 100%"},
      {80, {0, 1, 0.999}, "", "[#########################-]  99%"},  // 100 only when done
  };
  for (const Case& c : cases)
    EXPECT_EQ(renderBar(c.progress, c.name, c.columns), c.expected) << c.columns << " " << c.name;
}

// Whatever the width, the counts and the name, the line leaves the last column free.
TEST(ProgressBar, NeverReachesTheLastColumn) {
  const std::string names[] = {"", "a.pcd", "a rather long folder name/IMAGES/IMG0001.PCD",
                               u8"фото.pcd", u8"写真写真写真写真写真写真写真写真写真写真写真.pcd",
                               u8"😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀.pcd"};
  const BatchProgress batches[] = {{0, 1, 0.3}, {7, 12, 2.9}, {99999, 100000, 0.0}};
  for (size_t columns = 1; columns <= 200; ++columns) {
    for (const std::string& name : names) {
      for (const BatchProgress& batch : batches) {
        const std::string line = renderBar(batch, name, columns);
        EXPECT_LE(displayColumns(line), columns - 1) << columns << ": " << line;
        if (columns >= 9) {
          EXPECT_EQ(line[0], '[') << columns << ": " << line;
        }
      }
    }
  }
}

}  // namespace
