// What the kernels share: the chroma upsampling, the fixed-point colour arithmetic and the
// 8-bit roll-off, written once over the vector width, and the stores of converted pixels.
// Each kernel's file (KernelSse2.cpp, KernelAvx2.cpp) is compiled for its own instruction
// set, so everything here has internal linkage: no file's copy of a function can stand in
// for another's at link time.
//
// A kernel's Isa supplies a vector type and these instructions on it:
//   upsampling: kWords (16-bit lanes per vector), widen (kWords bytes to words), load and
//     store (words), add16, triple (three times each word), storeInterleaved(out, even,
//     odd) (even[0], odd[0], even[1], ... from out up);
//   colour: madd (pmaddwd), add (32-bit lanes), shift (arithmetic, right by kShift),
//     broadcast (a 32-bit value to every lane), block<backwards, rollOff, channels>(y, c1, c2,
//     matrix), sixteen pixels converted to Groups, and sums(y, c1, c2, matrix, parts), their
//     unrounded channel sums as kParts ChannelLanes, which pairs (packWords(part 2i, part 2i+1))
//     put in pixel order;
//   8-bit roll-off, on signed 16-bit lanes: set16, sub16, min16, max16, mullo16, mulhi16
//     (the high half of the product), shiftLeft16 / shiftRight16 (arithmetic) by a
//     constant, and anyAbove16(v, limit);
//   16-bit words, on 32-bit lanes: shiftLeft32 / shiftRight32 (arithmetic) by a constant,
//     above32 (a mask), any (of a mask), select(mask, a, b), packWords (saturated to
//     0..65535), and on single-precision lanes Floats, toFloats, roundToInts, setF, addF,
//     subF, mulF, minF, maxF.
// A tone with a transform (ColourTransform.h) takes the sums of either depth's path instead.
#pragma once

#include <emmintrin.h>

#include <cstring>
#include <initializer_list>

#include "pcd/Level.h"
#include "ColourTransform.h"
#include "pcd/PixelLayout.h"
#include "RowPair.h"
#include "Tone.h"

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

inline int32_t pair(int16_t low, int16_t high) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16 |
                              static_cast<uint16_t>(low));
}

// A rendering's matrix as the vectors the products take, made once per row. rounding is
// added to every sum: half a code for the 8-bit results, none for the 16-bit ones, which
// round later.
template <typename Isa>
struct MatrixVectors {
  using Vector = typename Isa::Vector;
  MatrixVectors(const colour::Matrix& m, int32_t rounding)
      : lumaBlue(Isa::broadcast(pair(m.luma, m.blueFromC1))),
        lumaRed(Isa::broadcast(pair(m.luma, m.redFromC2))),
        lumaGreen(Isa::broadcast(pair(m.luma, m.greenFromC1))),
        greenFromC2(Isa::broadcast(pair(0, m.greenFromC2))),
        blueOffset(Isa::broadcast(m.blueOffset + rounding)),
        greenOffset(Isa::broadcast(m.greenOffset + rounding)),
        redOffset(Isa::broadcast(m.redOffset + rounding)) {}
  Vector lumaBlue, lumaRed, lumaGreen, greenFromC2, blueOffset, greenOffset, redOffset;
};

constexpr int32_t kHalfCode = 1 << (colour::kShift - 1);

template <typename Isa>
struct ChannelLanes {
  typename Isa::Vector blue, green, red;  // one 32-bit lane per pixel
};

// yc1, yc2: per pixel the 16-bit pairs (16 Y, C1) and (16 Y, C2); the sums in units of
// 2^-17 of a code.
template <typename Isa>
ChannelLanes<Isa> sumPairs(typename Isa::Vector yc1, typename Isa::Vector yc2, const MatrixVectors<Isa>& m) {
  const auto blue = Isa::madd(yc1, m.lumaBlue);
  const auto red = Isa::madd(yc2, m.lumaRed);
  const auto green = Isa::add(Isa::madd(yc1, m.lumaGreen), Isa::madd(yc2, m.greenFromC2));
  return {Isa::add(blue, m.blueOffset), Isa::add(green, m.greenOffset), Isa::add(red, m.redOffset)};
}

// The same, rounded to whole codes, not clipped.
template <typename Isa>
ChannelLanes<Isa> convertPairs(typename Isa::Vector yc1, typename Isa::Vector yc2, const MatrixVectors<Isa>& m) {
  const ChannelLanes<Isa> sums = sumPairs<Isa>(yc1, yc2, m);
  return {Isa::shift(sums.blue), Isa::shift(sums.green), Isa::shift(sums.red)};
}

// The 8-bit roll-off (Tone.h) of rounded channel values in 16-bit lanes; values up to 200
// come out as they went in.
template <typename Isa>
typename Isa::Vector rollOff(typename Isa::Vector v) {
  const auto knee = Isa::set16(200);
  const auto x = Isa::min16(Isa::max16(Isa::sub16(v, knee), Isa::set16(0)), Isa::set16(colour::kRollOffLastStep));
  const auto t = Isa::sub16(Isa::set16(colour::kRollOffSquare),
                            Isa::mulhi16(Isa::template shiftLeft16<7>(x), Isa::set16(colour::kRollOffCube)));
  const auto drop = Isa::mulhi16(Isa::mullo16(x, x), t);  // x^2 t in 1/64 of a code
  // min(v, 200) + x, which is v up to the top step.
  const auto upToTop = Isa::min16(v, Isa::set16(200 + colour::kRollOffLastStep));
  const auto sixtyFourths = Isa::sub16(Isa::template shiftLeft16<6>(upToTop), drop);
  return Isa::template shiftRight16<6>(Isa::add16(sixtyFourths, Isa::set16(32)));
}

// Rolls off every vector of values when any lane of them is above the knee: most blocks of
// a picture have none, and they keep the clip's cost.
template <typename Isa, size_t count>
void rollOffAny(typename Isa::Vector (&values)[count]) {
  auto highest = values[0];
  for (size_t i = 1; i < count; ++i) highest = Isa::max16(highest, values[i]);
  if (!Isa::anyAbove16(highest, 200)) return;
  for (auto& v : values) v = rollOff<Isa>(v);
}

// Sixteen converted pixels in the order they go to memory, four to a register, each as its
// three channels' bytes at the bottom (twelve bytes), or as all sixteen with an alpha channel.
struct Groups {
  __m128i group[4];
};

// Three channels: the 48 bytes from `at` up, each 16-byte store's spare bytes overwritten by
// the next, the last writing exactly its twelve. Four: the 64 bytes from `at` up.
template <Channels channels>
void storeGroups(const Groups& pixels, uint8_t* at) {
  if (hasAlpha(channels)) {
    for (int i = 0; i < 4; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 16 * i), pixels.group[i]);
    return;
  }
  for (int i = 0; i < 3; ++i)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 12 * i), pixels.group[i]);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(at + 36), pixels.group[3]);
  const int32_t tail = _mm_cvtsi128_si32(_mm_srli_si128(pixels.group[3], 8));
  std::memcpy(at + 44, &tail, 4);
}

// The block's sums in pixel order: lane l of part p is pixel 4 p + l % 4, plus a whole
// block's width of parts for the lanes past the first four (the upper half of a wider vector).
template <typename Isa>
void sumsInOrder(const ChannelLanes<Isa> (&parts)[Isa::kParts], int32_t (&sums)[3][colour::kBlock]) {
  constexpr uint32_t kLanes = sizeof(typename Isa::Vector) / 4;
  for (uint32_t p = 0; p < Isa::kParts; ++p) {
    const typename Isa::Vector* channels[3] = {&parts[p].blue, &parts[p].green, &parts[p].red};
    for (int c = 0; c < 3; ++c) {
      int32_t lanes[kLanes];
      std::memcpy(lanes, channels[c], sizeof lanes);
      for (uint32_t l = 0; l < kLanes; ++l) sums[c][4 * p + l % 4 + l / 4 * 4 * Isa::kParts] = lanes[l];
    }
  }
}

// The conversion through the tone's transform, a block at a time, in the channels' order.
template <typename Isa, Depth depth, Channels channels>
void convertThrough(const uint8_t* y, const int16_t* c1, const int16_t* c2, uint32_t count, const colour::Tone& tone,
                    uint8_t* out, ptrdiff_t step) {
  const MatrixVectors<Isa> matrix(tone.matrix, 0);
  int32_t sums[3][colour::kBlock];
  for (uint32_t first = 0; first < count; first += colour::kBlock) {
    ChannelLanes<Isa> parts[Isa::kParts];
    Isa::sums(y + first, c1 + first, c2 + first, matrix, parts);
    sumsInOrder<Isa>(parts, sums);
    uint8_t* at = out + static_cast<ptrdiff_t>(first) * step;
    if (depth == Depth::Words) {
      tone.transform->toWords(sums[0], sums[1], sums[2], colour::kBlock, channels, at, step);
    } else {
      tone.transform->toBytes(sums[0], sums[1], sums[2], colour::kBlock, channels, at, step);
    }
  }
}

template <typename Isa, bool rollOff, Channels channels>
void convertBytes(const uint8_t* y, const int16_t* c1, const int16_t* c2, uint32_t count,
                  const MatrixVectors<Isa>& matrix, uint8_t* out, ptrdiff_t step) {
  for (uint32_t first = 0; first < count; first += colour::kBlock) {
    // Offsets from out alone, so a negative step never forms a pointer before the buffer.
    const auto at = [&](uint32_t i) { return out + static_cast<ptrdiff_t>(first + i) * step; };
    if (step > 0) {
      storeGroups<channels>(Isa::template block<false, rollOff, channels>(y + first, c1 + first, c2 + first, matrix),
                            at(0));
    } else {
      storeGroups<channels>(Isa::template block<true, rollOff, channels>(y + first, c1 + first, c2 + first, matrix),
                            at(colour::kBlock - 1));
    }
  }
}

// The colour conversion (Colour.h) to bytes in the channels' order; backwards, a block's last
// pixel has the lowest address.
template <typename Isa, Channels channels>
void convertRow(const uint8_t* y, const int16_t* c1, const int16_t* c2, uint32_t count, const colour::Tone& tone,
                uint8_t* out, ptrdiff_t step) {
  if (tone.transform) return convertThrough<Isa, Depth::Bytes, channels>(y, c1, c2, count, tone, out, step);
  const MatrixVectors<Isa> matrix(tone.matrix, kHalfCode);
  if (tone.rollOff) {
    convertBytes<Isa, true, channels>(y, c1, c2, count, matrix, out, step);
  } else {
    convertBytes<Isa, false, channels>(y, c1, c2, count, matrix, out, step);
  }
}

// One channel's sums as 16-bit values in 32-bit lanes (Tone.h).
template <typename Isa, bool rollOff>
typename Isa::Vector toWords(typename Isa::Vector sum) {
  const auto quarterCode = Isa::template shiftRight32<4>(sum);
  const auto times257 = Isa::add(Isa::template shiftLeft32<8>(quarterCode), quarterCode);
  const auto linear =
      Isa::template shiftRight32<colour::kShift - 4>(Isa::add(times257, Isa::broadcast(1 << (colour::kShift - 5))));
  if (!rollOff) return linear;
  const auto above = Isa::above32(sum, Isa::broadcast(colour::kKneeSum));
  if (!Isa::any(above)) return linear;
  using F = typename Isa::Floats;
  const F x = Isa::minF(Isa::maxF(Isa::subF(Isa::mulF(Isa::toFloats(sum), Isa::setF(1.0f / (1 << colour::kShift))),
                                            Isa::setF(static_cast<float>(colour::kKnee))),
                                  Isa::setF(0)),
                        Isa::setF(static_cast<float>(colour::kSpan)));
  const F drop = Isa::mulF(Isa::mulF(x, x), Isa::subF(Isa::setF(static_cast<float>(colour::kSquareTerm)),
                                                     Isa::mulF(Isa::setF(static_cast<float>(colour::kCubeTerm)), x)));
  const F curve = Isa::addF(Isa::setF(static_cast<float>(colour::kKnee)), Isa::subF(x, drop));
  return Isa::select(above, Isa::roundToInts(Isa::mulF(curve, Isa::setF(257))), linear);
}

template <typename Isa, bool rollOff, Channels channels>
void convertWords(const uint8_t* y, const int16_t* c1, const int16_t* c2, uint32_t count,
                  const MatrixVectors<Isa>& matrix, uint8_t* out, ptrdiff_t step) {
  constexpr uint16_t opaque = 0xFFFF;
  int16_t words[3][colour::kBlock];  // blue, green, red, as the bits of 16-bit words
  for (uint32_t first = 0; first < count; first += colour::kBlock) {
    ChannelLanes<Isa> parts[Isa::kParts];
    Isa::sums(y + first, c1 + first, c2 + first, matrix, parts);
    for (uint32_t i = 0; i < Isa::kParts / 2; ++i) {
      const ChannelLanes<Isa>&low = parts[2 * i], &high = parts[2 * i + 1];
      Isa::store(words[0] + i * Isa::kWords,
                 Isa::packWords(toWords<Isa, rollOff>(low.blue), toWords<Isa, rollOff>(high.blue)));
      Isa::store(words[1] + i * Isa::kWords,
                 Isa::packWords(toWords<Isa, rollOff>(low.green), toWords<Isa, rollOff>(high.green)));
      Isa::store(words[2] + i * Isa::kWords,
                 Isa::packWords(toWords<Isa, rollOff>(low.red), toWords<Isa, rollOff>(high.red)));
    }
    // x86 is little-endian: each word's bytes go out as they are held.
    for (uint32_t i = 0; i < colour::kBlock; ++i) {
      uint8_t* pixel = out + static_cast<ptrdiff_t>(first + i) * step;
      for (uint32_t channel = 0; channel < 3; ++channel)
        std::memcpy(pixel + 2 * channel, &words[channelAt(channels, channel)][i], 2);
      if (hasAlpha(channels)) std::memcpy(pixel + 6, &opaque, 2);
    }
  }
}

// The colour conversion to 16-bit little-endian words in the channels' order.
template <typename Isa, Channels channels>
void convertRowToWords(const uint8_t* y, const int16_t* c1, const int16_t* c2, uint32_t count,
                       const colour::Tone& tone, uint8_t* out, ptrdiff_t step) {
  if (tone.transform) return convertThrough<Isa, Depth::Words, channels>(y, c1, c2, count, tone, out, step);
  const MatrixVectors<Isa> matrix(tone.matrix, 0);
  if (tone.rollOff) {
    convertWords<Isa, true, channels>(y, c1, c2, count, matrix, out, step);
  } else {
    convertWords<Isa, false, channels>(y, c1, c2, count, matrix, out, step);
  }
}

template <typename Isa, colour::Converter convert>
void decodeRowPairWith(const uint8_t* luma0, const uint8_t* luma1, const ChromaRows& c1,
                       const ChromaRows& c2, uint32_t width, const colour::Tone& tone, uint8_t* out0,
                       uint8_t* out1, ptrdiff_t step) {
  const uint32_t half = width / 2;
  int16_t top[kMaxWidth / 2 + 2], bottom[kMaxWidth / 2 + 2];
  int16_t c1Row0[kMaxWidth], c1Row1[kMaxWidth], c2Row0[kMaxWidth], c2Row1[kMaxWidth];
  blendRows<Isa>(c1, half, top, bottom);
  widenRow<Isa>(top, half, c1Row0);
  widenRow<Isa>(bottom, half, c1Row1);
  blendRows<Isa>(c2, half, top, bottom);
  widenRow<Isa>(top, half, c2Row0);
  widenRow<Isa>(bottom, half, c2Row1);
  convert(luma0, c1Row0, c2Row0, width, tone, out0, step);
  convert(luma1, c1Row1, c2Row1, width, tone, out1, step);
}

template <typename Isa, Depth depth, Channels channels>
constexpr colour::Converter converter() {
  return depth == Depth::Bytes ? convertRow<Isa, channels> : convertRowToWords<Isa, channels>;
}

// One depth's routines for every order of channels, as Kernel holds them.
template <typename Isa, Depth depth>
constexpr KernelFormats formatsFor() {
  static_assert(static_cast<int>(Channels::BGR) == 0 && static_cast<int>(Channels::RGB) == 1 &&
                    static_cast<int>(Channels::RGBA) == 2 && static_cast<int>(Channels::BGRA) == 3 &&
                    kChannelOrders == 4,
                "the tables follow the order of Channels");
  return {{decodeRowPairWith<Isa, converter<Isa, depth, Channels::BGR>()>,
           decodeRowPairWith<Isa, converter<Isa, depth, Channels::RGB>()>,
           decodeRowPairWith<Isa, converter<Isa, depth, Channels::RGBA>()>,
           decodeRowPairWith<Isa, converter<Isa, depth, Channels::BGRA>()>},
          {converter<Isa, depth, Channels::BGR>(), converter<Isa, depth, Channels::RGB>(),
           converter<Isa, depth, Channels::RGBA>(), converter<Isa, depth, Channels::BGRA>()}};
}

// A kernel's routines for its Isa.
template <typename Isa>
constexpr Kernel kernelFor(const char* name) {
  return {name, {formatsFor<Isa, Depth::Bytes>(), formatsFor<Isa, Depth::Words>()}};
}

}  // namespace

// The kernels, each defined in its own file.
extern const Kernel kSse2Kernel;
extern const Kernel kAvx2Kernel;

}  // namespace pcd
