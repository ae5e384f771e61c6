#pragma once
#include "pcd/level.h"

// The level the library presents: PCDLIB_RESOLUTION = base (default), base4 or base16.
// Any other value falls back to the default.
pcd::Level presentedLevel();
