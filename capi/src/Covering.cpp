/*
 * Tries the levels from Base/16 upward and returns the first whose size, as turned, covers both
 * sides asked for, else the highest, untested.
 */
#include "Covering.h"

#include "pcd/Level.h"
#include "photocd.h"

namespace photocd {

int levelCovering(int highest, bool turned, uint32_t width, uint32_t height) {
  for (int candidate = PHOTOCD_LEVEL_BASE16; candidate < highest; ++candidate) {
    const pcd::LevelSize size = pcd::levelSize(static_cast<pcd::Level>(candidate));
    if ((turned ? size.height : size.width) >= width && (turned ? size.width : size.height) >= height) return candidate;
  }
  return highest;
}

}  // namespace photocd
