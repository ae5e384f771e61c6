// What the colour kernels share: the fixed-point arithmetic, written once over the vector
// width, and the stores of converted pixels. Each kernel's file is compiled for its own
// instruction set, so everything here has internal linkage: no file's copy of a function
// can stand in for another's at link time.
#pragma once

#include <emmintrin.h>

#include <cstring>

#include "colour.h"

namespace pcd::colour {
namespace {

// A channel is the sum of 16-bit products, in units of 2^-17 of a code. The inputs are
// 16 Y and chroma in sixteenths, so a coefficient carries a 1/16.
constexpr int kShift = 17;
constexpr int16_t fixedPoint(double coefficient) {
  return static_cast<int16_t>(coefficient * (1 << kShift) / 16 + (coefficient < 0 ? -0.5 : 0.5));
}
constexpr int16_t kLuma = fixedPoint(1.3584);
constexpr int16_t kBlueFromC1 = fixedPoint(2.2179);
constexpr int16_t kRedFromC2 = fixedPoint(1.8215);
constexpr int16_t kGreenFromC1 = fixedPoint(-0.194 * 2.2179);
constexpr int16_t kGreenFromC2 = fixedPoint(-0.509 * 1.8215);
// The neutral chroma taken out of the products, exactly, and a half for rounding.
constexpr int32_t kC1Neutral = 156 * 16;
constexpr int32_t kC2Neutral = 137 * 16;
constexpr int32_t kHalf = 1 << (kShift - 1);
constexpr int32_t kBlueOffset = kHalf - kBlueFromC1 * kC1Neutral;
constexpr int32_t kRedOffset = kHalf - kRedFromC2 * kC2Neutral;
constexpr int32_t kGreenOffset = kHalf - kGreenFromC1 * kC1Neutral - kGreenFromC2 * kC2Neutral;

inline int32_t pair(int16_t low, int16_t high) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16 |
                              static_cast<uint16_t>(low));
}

// Isa supplies a vector type and the instructions on it: madd (pmaddwd), add (32-bit),
// shift (arithmetic, right by kShift) and broadcast (a 32-bit value to every lane).
template <typename Isa>
struct Channels {
  typename Isa::Vector blue, green, red;  // one 32-bit lane per pixel, rounded, not clipped
};

// yc1, yc2: per pixel the 16-bit pairs (16 Y, C1) and (16 Y, C2).
template <typename Isa>
Channels<Isa> convertPairs(typename Isa::Vector yc1, typename Isa::Vector yc2) {
  const auto blue = Isa::madd(yc1, Isa::broadcast(pair(kLuma, kBlueFromC1)));
  const auto red = Isa::madd(yc2, Isa::broadcast(pair(kLuma, kRedFromC2)));
  const auto green = Isa::add(Isa::madd(yc1, Isa::broadcast(pair(kLuma, kGreenFromC1))),
                              Isa::madd(yc2, Isa::broadcast(pair(0, kGreenFromC2))));
  return {Isa::shift(Isa::add(blue, Isa::broadcast(kBlueOffset))),
          Isa::shift(Isa::add(green, Isa::broadcast(kGreenOffset))),
          Isa::shift(Isa::add(red, Isa::broadcast(kRedOffset)))};
}

// Sixteen converted pixels in the order they go to memory, four to a register, each as
// twelve B, G, R bytes at the bottom.
struct Groups {
  __m128i group[4];
};

// The 48 bytes from `at` up: each 16-byte store's spare bytes are overwritten by the next;
// the last writes exactly its twelve.
inline void storeAdjacent(const Groups& pixels, uint8_t* at) {
  for (int i = 0; i < 3; ++i)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 12 * i), pixels.group[i]);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(at + 36), pixels.group[3]);
  const int32_t tail = _mm_cvtsi128_si32(_mm_srli_si128(pixels.group[3], 8));
  std::memcpy(at + 44, &tail, 4);
}

// Isa::block<reversed>(y, c1, c2) converts sixteen pixels; reversed puts the last pixel at
// the lowest address.
template <typename Isa>
void convertRow(const uint8_t* y, const int16_t* c1, const int16_t* c2, uint32_t count,
                uint8_t* out, ptrdiff_t step) {
  for (uint32_t first = 0; first < count; first += kBlock) {
    // Offsets from out alone, so a negative step never forms a pointer before the buffer.
    const auto at = [&](uint32_t i) { return out + static_cast<ptrdiff_t>(first + i) * step; };
    if (step == 3) {
      storeAdjacent(Isa::template block<false>(y + first, c1 + first, c2 + first), at(0));
    } else if (step == -3) {
      storeAdjacent(Isa::template block<true>(y + first, c1 + first, c2 + first), at(kBlock - 1));
    } else {
      const Groups pixels = Isa::template block<false>(y + first, c1 + first, c2 + first);
      uint8_t bytes[4 * 16];
      for (int i = 0; i < 4; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + 12 * i), pixels.group[i]);
      for (uint32_t i = 0; i < kBlock; ++i) std::memcpy(at(i), bytes + 3 * i, 3);
    }
  }
}

}  // namespace

// The kernels, each in its own file.
void toBgrSse2(const uint8_t* y, const int16_t* c1, const int16_t* c2, uint32_t count,
               uint8_t* out, ptrdiff_t step);
void toBgrAvx2(const uint8_t* y, const int16_t* c1, const int16_t* c2, uint32_t count,
               uint8_t* out, ptrdiff_t step);

}  // namespace pcd::colour
