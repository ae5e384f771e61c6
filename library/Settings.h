#pragma once
#include "pcd/level.h"

// The level the library asks the decoder for, read at each open: PCDLIB_RESOLUTION = base16,
// base4, base, 4base, 16base or max. Unset, and for any other value, the highest level
// (SixteenBase), which the decoder lowers to the highest one the file offers.
pcd::Level presentedLevel();
