// What the kernels share: the chroma upsampling and the fixed-point colour arithmetic,
// written once over the vector width, and the stores of converted pixels. Each kernel's file
// (kernel_sse2.cpp, kernel_avx2.cpp) is compiled for its own instruction set, so everything
// here has internal linkage: no file's copy of a function can stand in for another's at
// link time.
//
// A kernel's Isa supplies a vector type and these instructions on it:
//   upsampling: kWords (16-bit lanes per vector), widen (kWords bytes to words), load and
//     store (words), add16, triple (three times each word), storeInterleaved(out, even,
//     odd) (even[0], odd[0], even[1], ... from out up);
//   colour: madd (pmaddwd), add (32-bit lanes), shift (arithmetic, right by kShift),
//     broadcast (a 32-bit value to every lane), and block<backwards>(y, c1, c2), sixteen
//     pixels converted to Groups.
#pragma once

#include <emmintrin.h>

#include <cstring>
#include <initializer_list>

#include "pcd/level.h"
#include "row_pair.h"

namespace pcd {
namespace {

// The widest row a kernel converts: a 16Base row, or a stored column of a turned one.
constexpr uint32_t kMaxWidth = 3072;
static_assert(levelSize(Level::SixteenBase).width == kMaxWidth, "buffers sized for 16Base");

// Vertical step for both luma rows of the pair: 3/4 of the pair's own chroma row and 1/4
// of the row above (top) or below (bottom), in quarters. Each output has one repeated
// sample at either end, so the horizontal step needs no edge case.
template <typename Isa>
void blendRows(const ChromaRows& rows, uint32_t half, int16_t* top, int16_t* bottom) {
  for (uint32_t j = 0; j < half; j += Isa::kWords) {
    const auto here = Isa::triple(Isa::widen(rows.here + j));
    Isa::store(top + 1 + j, Isa::add16(here, Isa::widen(rows.above + j)));
    Isa::store(bottom + 1 + j, Isa::add16(here, Isa::widen(rows.below + j)));
  }
  for (int16_t* padded : {top, bottom}) {
    padded[0] = padded[1];
    padded[half + 1] = padded[half];
  }
}

// Horizontal step: luma column 2j takes 3/4 of chroma sample j and 1/4 of j-1, column
// 2j+1 the same with j+1; the result is in sixteenths.
template <typename Isa>
void widenRow(const int16_t* padded, uint32_t half, int16_t* out) {
  for (uint32_t j = 0; j < half; j += Isa::kWords) {
    const auto here = Isa::triple(Isa::load(padded + 1 + j));
    Isa::storeInterleaved(out + 2 * j, Isa::add16(here, Isa::load(padded + j)),
                          Isa::add16(here, Isa::load(padded + 2 + j)));
  }
}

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

// The colour conversion (colour.h); backwards, a block's last pixel has the lowest address.
template <typename Isa>
void convertRow(const uint8_t* y, const int16_t* c1, const int16_t* c2, uint32_t count,
                uint8_t* out, ptrdiff_t step) {
  for (uint32_t first = 0; first < count; first += colour::kBlock) {
    // Offsets from out alone, so a negative step never forms a pointer before the buffer.
    const auto at = [&](uint32_t i) { return out + static_cast<ptrdiff_t>(first + i) * step; };
    if (step > 0) {
      storeAdjacent(Isa::template block<false>(y + first, c1 + first, c2 + first), at(0));
    } else {
      storeAdjacent(Isa::template block<true>(y + first, c1 + first, c2 + first),
                    at(colour::kBlock - 1));
    }
  }
}

template <typename Isa>
void decodeRowPairWith(const uint8_t* luma0, const uint8_t* luma1, const ChromaRows& c1,
                       const ChromaRows& c2, uint32_t width, uint8_t* out0, uint8_t* out1,
                       ptrdiff_t step) {
  const uint32_t half = width / 2;
  int16_t top[kMaxWidth / 2 + 2], bottom[kMaxWidth / 2 + 2];
  int16_t c1Row0[kMaxWidth], c1Row1[kMaxWidth], c2Row0[kMaxWidth], c2Row1[kMaxWidth];
  blendRows<Isa>(c1, half, top, bottom);
  widenRow<Isa>(top, half, c1Row0);
  widenRow<Isa>(bottom, half, c1Row1);
  blendRows<Isa>(c2, half, top, bottom);
  widenRow<Isa>(top, half, c2Row0);
  widenRow<Isa>(bottom, half, c2Row1);
  convertRow<Isa>(luma0, c1Row0, c2Row0, width, out0, step);
  convertRow<Isa>(luma1, c1Row1, c2Row1, width, out1, step);
}

}  // namespace

// The kernels, each defined in its own file.
extern const Kernel kSse2Kernel;
extern const Kernel kAvx2Kernel;

}  // namespace pcd
