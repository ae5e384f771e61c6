// The caller's row layout, checked, and the core's bottom-up B,G,R rows put into it.
//
// Until the core writes rows in the caller's layout itself, a read that asks for anything but
// its own bottom-up B,G,R goes through a strip of the core's rows and is rearranged here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pcd/depth.h"
#include "photocd.h"

namespace photocd {

struct RowLayout {
  photocd_channels channels = PHOTOCD_RGB;
  pcd::Depth depth = pcd::Depth::Bytes;
  bool bottomUp = false;
  size_t stride = 0;

  size_t pixelBytes() const {
    return (channels == PHOTOCD_RGBA ? 4 : 3) * (depth == pcd::Depth::Bytes ? 1 : 2);
  }
  // The core's own rows: its strips go straight into the caller's buffer.
  bool isCoreLayout() const { return channels == PHOTOCD_BGR && bottomUp; }
};

// False for an unknown channel order or sample size.
bool parseLayout(const photocd_layout& layout, RowLayout& parsed);

// One row of width pixels from the core's B,G,R samples of layout.depth into the layout's
// channels.
void arrangeRow(const uint8_t* bgr, uint32_t width, const RowLayout& layout, uint8_t* out);

}  // namespace photocd
