#include "placement.h"

namespace pcd {

// With W x H stored and the presented row counted from the bottom, stored (x, y) goes to
//   0: row H-1-y, column x          1: row x, column y
//   2: row y, column W-1-x          3: row W-1-x, column H-1-y
Placement placeStored(uint8_t rotation, uint32_t storedWidth, uint32_t storedHeight) {
  const ptrdiff_t w = storedWidth, h = storedHeight;
  switch (rotation & 3) {
    case 1: return {0, 3 * h, 3};
    case 2: return {3 * (w - 1), -3, 3 * w};
    case 3: return {3 * ((w - 1) * h + (h - 1)), -3 * h, -3};
    default: return {3 * (h - 1) * w, 3, -3 * w};
  }
}

}  // namespace pcd
