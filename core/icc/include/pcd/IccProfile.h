// The ICC profiles the outputs carry, built by LittleCMS from each space's definition
// (pcd/ColourSpace.h): version 4 display profiles with parametric curves, their description
// naming the space and white, a few hundred bytes each.
#pragma once

#include <cstdint>
#include <vector>

#include "pcd/ColourSpace.h"

namespace pcd::icc {

// The profile's bytes; empty when LittleCMS cannot build it. The same bytes every time and
// in both builds: the header's creation time is fixed (kProfileDate), its platform none.
std::vector<uint8_t> profileFor(ColourSpace space, White white);

// Year, month, day of every profile's header.
constexpr uint16_t kProfileDate[3] = {2026, 1, 1};

}  // namespace pcd::icc
