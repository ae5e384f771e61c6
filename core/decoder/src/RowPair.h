// Decodes one stored pair of luma rows of a level, with chroma upsampled bilinearly: each
// chroma sample sits at the centre of its 2x2 luma block, so a luma pixel takes 3/4 of the
// nearest chroma sample and 1/4 of the next one, in each direction, clamped at the edges.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KernelTable.h"

namespace pcd {

// With the chosen kernel, in the channels and depth; step is in pixels (1 or -1).
void decodeRowPair(const uint8_t* luma0, const uint8_t* luma1, const ChromaRows& c1, const ChromaRows& c2,
                   uint32_t width, const colour::Tone& tone, Channels channels, Depth depth, uint8_t* out0,
                   uint8_t* out1, ptrdiff_t step);

}  // namespace pcd
