// Turning an upright picture into the landscape one an image pac stores.
#pragma once

#include <string>

#include "pcd/Level.h"
#include "pcd/Writer.h"

namespace pcd::writer {

// storeLandscape for a picture of exactly one level's size (Base or SixteenBase).
bool storeLandscapeAt(const RgbImage& upright, uint8_t rotation, Level level, RgbImage& stored, std::string& error);

}  // namespace pcd::writer
