// The rectangle a read asks for.
#pragma once

#include <cstdint>

namespace pcd {

// Rows top up to but not including bottom, columns left up to and including right, in
// presented coordinates: rows counted in the read's row order, so row 0 is the bottom row of
// the upright picture (RowOrder::BottomUp, as in the rectangle the host module passes) or
// its top row (TopDown).
struct Rect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};
static_assert(sizeof(Rect) == 8);

}  // namespace pcd
