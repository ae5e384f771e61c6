// The caller's row layout as the decoder core's: the channels, the depth and the rows' order
// the core writes in, and the stride.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pcd/PixelLayout.h"
#include "photocd.h"

namespace photocd {

// False for an unknown channel order or sample size.
bool parseLayout(const photocd_layout& layout, pcd::PixelLayout& parsed);

// count rows of rowBytes each, stride apart, of 16-bit samples as the core wrote them, made
// the processor's own words.
void wordsToNative(uint8_t* rows, size_t stride, uint32_t count, size_t rowBytes);

}  // namespace photocd
