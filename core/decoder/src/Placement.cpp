#include "Placement.h"

namespace pcd {

// With W x H stored and the presented row counted from the bottom, stored (x, y) goes to
//   0: row H-1-y, column x          1: row x, column y
//   2: row y, column W-1-x          3: row W-1-x, column H-1-y
Placement placeStored(uint8_t rotation, uint32_t storedWidth, uint32_t storedHeight) {
  const ptrdiff_t w = storedWidth, h = storedHeight;
  switch (rotation & 3) {
    case 1: return {0, h, 1};
    case 2: return {w - 1, -1, w};
    case 3: return {(w - 1) * h + (h - 1), -h, -1};
    default: return {(h - 1) * w, 1, -w};
  }
}

}  // namespace pcd
