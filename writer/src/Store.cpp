#include "Store.h"

#include "pcd/Level.h"

namespace pcd::writer {

namespace {

// Width x height of an upright picture of this size.
std::string uprightText(uint8_t rotation, LevelSize size) {
  const bool quarterTurn = (rotation & 1) != 0;
  return std::to_string(quarterTurn ? size.height : size.width) + "x" +
         std::to_string(quarterTurn ? size.width : size.height);
}

bool shapeFits(const RgbImage& upright, uint8_t rotation, LevelSize size) {
  const bool quarterTurn = (rotation & 1) != 0;
  const uint32_t needW = quarterTurn ? size.height : size.width, needH = quarterTurn ? size.width : size.height;
  return upright.width == needW && upright.height == needH && upright.rgb.size() == size_t{needW} * needH * 3;
}

// The decoder shows stored pixel (x, y) of a W x H landscape picture at upright (column, row)
//   0: (x, y)   1: (y, W-1-x)   2: (W-1-x, H-1-y)   3: (H-1-y, x)
// so each stored pixel is fetched from there.
void turn(const RgbImage& upright, uint8_t rotation, LevelSize size, RgbImage& stored) {
  const uint32_t w = size.width, h = size.height;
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
}

}  // namespace

bool storeLandscapeAt(const RgbImage& upright, uint8_t rotation, Level level, RgbImage& stored, std::string& error) {
  if (rotation > 3) {
    error = "rotation code must be 0..3";
    return false;
  }
  const LevelSize size = levelSize(level);
  if (!shapeFits(upright, rotation, size)) {
    error = "picture must be " + uprightText(rotation, size) + " for rotation " + std::to_string(rotation);
    return false;
  }
  turn(upright, rotation, size, stored);
  return true;
}

bool storeLandscape(const RgbImage& upright, uint8_t rotation, RgbImage& stored, std::string& error) {
  const LevelSize base = levelSize(Level::Base), full = levelSize(Level::SixteenBase);
  if (rotation <= 3 && !shapeFits(upright, rotation, base) && !shapeFits(upright, rotation, full)) {
    error = "picture must be " + uprightText(rotation, base) + " or " + uprightText(rotation, full) + " for rotation " +
            std::to_string(rotation);
    return false;
  }
  return storeLandscapeAt(upright, rotation, shapeFits(upright, rotation, full) ? Level::SixteenBase : Level::Base,
                          stored, error);
}

}  // namespace pcd::writer
