/*
 * Forwards a row pair to the chosen kernel's decoder for the layout, turning the step from pixels
 * into bytes.
 */
#include "RowPair.h"

namespace pcd {

void decodeRowPair(const uint8_t* luma0, const uint8_t* luma1, const ChromaRows& c1, const ChromaRows& c2,
                   uint32_t width, const colour::Tone& tone, Channels channels, Depth depth, uint8_t* out0,
                   uint8_t* out1, ptrdiff_t step) {
  // Static, so the kernel is chosen once, on the first call.
  static const Kernel& chosen = chosenKernel();
  chosen.rowPairDecoder(channels, depth)(luma0, luma1, c1, c2, width, tone, out0, out1,
                                         step * pixelBytes(channels, depth));
}

}  // namespace pcd
