// PhotoYCC to display RGB, the published display equations:
//   L = 1.3584 Y,  c1 = 2.2179 (C1 - 156),  c2 = 1.8215 (C2 - 137)
//   R = L + c2,  G = L - 0.194 c1 - 0.509 c2,  B = L + c1
// then one rendering (Tone.h) to bytes or 16-bit words. Worked in fixed point, sums of
// 16-bit products in 32 bits with 17 fractional bits: a channel is within 0.007 of exact
// arithmetic before its rendering, and every kernel (RowPair.h) computes the same
// integers, so the output never depends on the processor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Tone.h"

namespace pcd::colour {

// Pixels converted per step; the width of every level is a multiple of it.
constexpr uint32_t kBlock = 16;

// y: stored luma bytes; c1, c2: chroma upsampled to the luma grid, in sixteenths of a code
// (0..4080). Writes count pixels in the tone's rendering, pixel i at out + i * step, with
// step one pixel's bytes (forwards) or minus them (backwards). count is a multiple of kBlock.
using Converter = void (*)(const uint8_t* y, const int16_t* c1, const int16_t* c2, uint32_t count, const Tone& tone,
                           uint8_t* out, ptrdiff_t step);

}  // namespace pcd::colour
