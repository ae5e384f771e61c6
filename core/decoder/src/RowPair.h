// Decodes one stored pair of luma rows of a level, with chroma upsampled bilinearly: each
// chroma sample sits at the centre of its 2x2 luma block, so a luma pixel takes 3/4 of the
// nearest chroma sample and 1/4 of the next one, in each direction, clamped at the edges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Colour.h"
#include "pcd/PixelLayout.h"

namespace pcd {

// Three consecutive rows of one chroma plane; at the top and bottom edge the caller
// repeats the pair's own row.
struct ChromaRows {
  const uint8_t* above;
  const uint8_t* here;
  const uint8_t* below;
};

// Writes the pixels of stored row 2k from out0 and of row 2k+1 from out1 in the tone's
// rendering, moving `step` bytes per stored column: one pixel's bytes, or minus them for a
// row presented backwards. width is at most 3072 (a 16Base row) and a multiple of 32.
using RowPairDecoder = void (*)(const uint8_t* luma0, const uint8_t* luma1, const ChromaRows& c1,
                                const ChromaRows& c2, uint32_t width, const colour::Tone& tone, uint8_t* out0,
                                uint8_t* out1, ptrdiff_t step);

// One depth's routines, a whole row pair and its colour conversion alone, for each order of
// the channels (indexed by pcd::Channels): the order is taken as the pixels are stored.
struct KernelFormats {
  RowPairDecoder decodeRowPair[kChannelOrders];
  colour::Converter convert[kChannelOrders];
};

// One instruction set's routines, at each depth (indexed by pcd::Depth).
struct Kernel {
  const char* name;
  KernelFormats depths[2];

  const KernelFormats& at(Depth depth) const { return depths[static_cast<int>(depth)]; }
  RowPairDecoder rowPairDecoder(Channels channels, Depth depth) const {
    return at(depth).decodeRowPair[static_cast<int>(channels)];
  }
  colour::Converter converter(Channels channels, Depth depth) const {
    return at(depth).convert[static_cast<int>(channels)];
  }
};

// The kernels this processor can run: SSE2, which every one can, first; the fastest last.
const std::vector<Kernel>& kernels();

// With the fastest kernel, in the channels and depth; step is in pixels (1 or -1).
void decodeRowPair(const uint8_t* luma0, const uint8_t* luma1, const ChromaRows& c1, const ChromaRows& c2,
                   uint32_t width, const colour::Tone& tone, Channels channels, Depth depth, uint8_t* out0,
                   uint8_t* out1, ptrdiff_t step);

}  // namespace pcd
