// The caller's row layout as the decoder core's: the channels, the depth and the rows' order
// the core writes in, and the stride.
#pragma once

#include <cstddef>

#include "pcd/PixelLayout.h"
#include "photocd.h"

namespace photocd {

// False for an unknown channel order or sample size.
bool parseLayout(const photocd_layout& layout, pcd::PixelLayout& parsed);

}  // namespace photocd
