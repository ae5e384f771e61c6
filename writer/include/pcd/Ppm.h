// Binary PPM (P6, maxval 255) input for the fixture tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pcd/Writer.h"

namespace pcd::writer {

// False with a reason, out untouched, for anything but a complete P6 file with maxval 255.
bool parsePpm(const std::vector<uint8_t>& bytes, RgbImage& out, std::string& error);

}  // namespace pcd::writer
