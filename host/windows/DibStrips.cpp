/*
 * Maps a strip of rows to the DIB rows that hold it, then rearranges the strip in place once it is
 * read.
 */
#include "DibStrips.h"

#include <algorithm>
#include <string>
#include <utility>

bool dibStripStart(uint32_t row, uint32_t count, pcd::RowOrder order, uint32_t height, uint32_t& start,
                   std::string& error) {
  // Comparing with height - row, after row itself is checked, avoids a 32-bit wrap of row + count.
  if (row > height || count > height - row) {
    error = "rows " + std::to_string(row) + " up to " + std::to_string(uint64_t{row} + count) +
            " lie outside the image's " + std::to_string(height) + " rows";
    return false;
  }
  // With height 10, row 2 and count 3, TopDown starts at 10 - 2 - 3 = 5: DIB rows 5 to 7 are rows
  // 4 to 2 from the top.
  start = order == pcd::RowOrder::BottomUp ? row : height - row - count;
  return true;
}

void layOutDibStrip(uint8_t* strip, uint32_t count, uint32_t stride, uint32_t width, pcd::Depth depth,
                    const RowLayout& layout) {
  const size_t rowBytes = size_t{width} * pcd::pixelBytes(depth);
  const auto rowAt = [&](uint32_t i) { return strip + size_t{i} * stride; };
  if (layout.rows == pcd::RowOrder::TopDown) {
    // Half the count is enough, and an odd count leaves its middle row in place.
    for (uint32_t i = 0; i < count / 2; ++i) std::swap_ranges(rowAt(i), rowAt(i) + rowBytes, rowAt(count - 1 - i));
  }
  if (layout.channels != pcd::Channels::RGB) return;
  const size_t sample = depth == pcd::Depth::Bytes ? 1 : 2, pixel = 3 * sample;
  for (uint32_t i = 0; i < count; ++i) {
    for (uint8_t* at = rowAt(i); at < rowAt(i) + rowBytes; at += pixel) {
      for (size_t b = 0; b < sample; ++b) std::swap(at[b], at[2 * sample + b]);
    }
  }
}
