// Where a stored pixel lands in the presented picture: upright after the rotation code,
// rows bottom-up, counted in pixels. The mapping is affine in the stored column and row.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pcd {

struct Placement {
  ptrdiff_t origin;      // pixel offset of stored pixel (0, 0)
  ptrdiff_t columnStep;  // pixels per stored column
  ptrdiff_t rowStep;     // pixels per stored row
};

// rotation: 0 as stored, 1 a quarter turn counter-clockwise, 2 a half turn, 3 a quarter
// turn clockwise. Codes 1 and 3 present a storedHeight x storedWidth picture.
Placement placeStored(uint8_t rotation, uint32_t storedWidth, uint32_t storedHeight);

}  // namespace pcd
