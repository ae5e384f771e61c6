// Which level a picture of a given size is read from, for an open file and for a file's start.
#pragma once

#include <cstdint>

namespace photocd {

// The smallest level up to highest whose picture, turned a quarter where turned says, is at
// least width x height; highest when none is.
int levelCovering(int highest, bool turned, uint32_t width, uint32_t height);

}  // namespace photocd
