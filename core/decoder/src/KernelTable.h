// The kernels' routines, as a table per instruction set: a whole stored pair of luma rows with
// its chroma upsampled (RowPair.h) and its colour conversion alone, at each depth and for each
// order of the channels. Kernel.cpp compiles one table per target of the vector library.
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
  const char* name;  // the target's, as the vector library names it ("AVX2", "SCALAR")
  KernelFormats depths[2];

  const KernelFormats& at(Depth depth) const { return depths[static_cast<int>(depth)]; }
  RowPairDecoder rowPairDecoder(Channels channels, Depth depth) const {
    return at(depth).decodeRowPair[static_cast<int>(channels)];
  }
  colour::Converter converter(Channels channels, Depth depth) const {
    return at(depth).convert[static_cast<int>(channels)];
  }
};

// Every kernel this processor can run, the one without vectors first, the fastest last;
// whatever the environment chose (simd/Targets.h).
const std::vector<Kernel>& kernels();

// The kernel of the instruction set chosen for the process.
const Kernel& chosenKernel();

}  // namespace pcd
