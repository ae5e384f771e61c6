#include "pcd/level.h"
#include "pcd/writer.h"

namespace pcd::writer {

// The decoder shows stored pixel (x, y) of a W x H landscape picture at upright (column, row)
//   0: (x, y)   1: (y, W-1-x)   2: (W-1-x, H-1-y)   3: (H-1-y, x)
// so each stored pixel is fetched from there.
bool storeLandscape(const RgbImage& upright, uint8_t rotation, RgbImage& stored, std::string& error) {
  const LevelGeometry base = geometry(Level::Base);
  const uint32_t w = base.width, h = base.height;
  const bool quarterTurn = (rotation & 1) != 0;
  const uint32_t needW = quarterTurn ? h : w, needH = quarterTurn ? w : h;
  if (rotation > 3) {
    error = "rotation code must be 0..3";
    return false;
  }
  if (upright.width != needW || upright.height != needH || upright.rgb.size() != size_t{needW} * needH * 3) {
    error = "picture must be " + std::to_string(needW) + "x" + std::to_string(needH) + " for rotation " +
            std::to_string(rotation);
    return false;
  }
  stored = RgbImage(w, h);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const uint32_t column[] = {x, y, w - 1 - x, h - 1 - y};
      const uint32_t row[] = {y, w - 1 - x, h - 1 - y, x};
      const uint8_t* from = upright.at(column[rotation], row[rotation]);
      uint8_t* to = stored.at(x, y);
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
  return true;
}

}  // namespace pcd::writer
