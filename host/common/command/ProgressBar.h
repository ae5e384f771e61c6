#pragma once
// The arithmetic and drawing of pcd2bmp's progress bar.
#include <cstddef>
#include <cstdint>
#include <string>

struct BatchProgress {
  size_t done = 0;        // files finished, whatever their result
  size_t total = 0;
  double inFlight = 0.0;  // the fractions done of the files being converted, summed
};

// The share of the batch done, 0..1.
double batchFraction(const BatchProgress& progress);

// The columns a UTF-8 text takes on a terminal, at most: characters from U+1100 on (CJK,
// Hangul, emoji, ...) count two.
size_t displayColumns(const std::string& text);

// "[#####-----]  50%  3/12  name" in at most columns - 1 columns, so that the cursor never
// reaches the last column and the line never wraps. The counts are left out for a single
// file; when the line is too narrow, the name is shortened from its start ("...name.pcd"),
// then left out, then the counts, then the bar is narrowed; below 8 columns only the
// percentage remains.
std::string renderBar(const BatchProgress& progress, const std::string& name, size_t columns);
