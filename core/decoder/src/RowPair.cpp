// The choice of kernel for the processor at hand.
#include "RowPair.h"

#include "Kernel.h"

namespace pcd {

const std::vector<Kernel>& kernels() {
  static const std::vector<Kernel> available = [] {
    std::vector<Kernel> list{kSse2Kernel};
#ifndef __EMSCRIPTEN__
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) list.push_back(kAvx2Kernel);
#endif
    return list;
  }();
  return available;
}

void decodeRowPair(const uint8_t* luma0, const uint8_t* luma1, const ChromaRows& c1, const ChromaRows& c2,
                   uint32_t width, const colour::Tone& tone, Channels channels, Depth depth, uint8_t* out0,
                   uint8_t* out1, ptrdiff_t step) {
  static const Kernel& fastest = kernels().back();
  fastest.rowPairDecoder(channels, depth)(luma0, luma1, c1, c2, width, tone, out0, out1,
                                          step * pixelBytes(channels, depth));
}

}  // namespace pcd
