// The kernels: the chroma upsampling, the fixed-point colour arithmetic and the 8-bit
// roll-off, written once over the vector library and compiled for each of its targets (this
// file is included once per target by hwy/foreach_target.h), and the choice among them.
//
// A step converts as many pixels as a vector holds 32-bit lanes (one on the scalar target,
// up to 16): every pixel's channel sums in a lane, which gives the same integers as 16-bit
// products summed in 32 bits; then each pixel's bytes put together in its lane, or its
// channels narrowed to 16-bit words.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "Kernel.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstring>
#include <vector>

#include "ColourTransform.h"
#include "KernelTable.h"
#include "Tone.h"
#include "pcd/Level.h"
#include "simd/Targets.h"

HWY_BEFORE_NAMESPACE();
namespace pcd {
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

// The widest row a kernel converts: a 16Base row, or a stored column of a turned one.
constexpr uint32_t kMaxWidth = 3072;
static_assert(levelSize(Level::SixteenBase).width == kMaxWidth, "buffers sized for 16Base");

// One lane per pixel: at most kBlock, so that a block is whole steps.
using D32 = hn::CappedTag<int32_t, colour::kBlock>;
using DF = hn::Rebind<float, D32>;
using DU16 = hn::Rebind<uint16_t, D32>;
using V32 = hn::Vec<D32>;

// The upsampling's lanes: chroma samples, at most 16, which the half of a row is a multiple of.
using DChroma = hn::CappedTag<int16_t, 16>;
using VChroma = hn::Vec<DChroma>;

HWY_INLINE VChroma widenChroma(const uint8_t* bytes) {
  return hn::PromoteTo(DChroma(), hn::LoadU(hn::Rebind<uint8_t, DChroma>(), bytes));
}

HWY_INLINE VChroma triple(VChroma v) { return hn::Add(hn::ShiftLeft<1>(v), v); }

// Vertical step for both luma rows of the pair: 3/4 of the pair's own chroma row and 1/4
// of the row above (top) or below (bottom), in quarters. Each output has one repeated
// sample at either end, so the horizontal step needs no edge case.
void blendRows(const ChromaRows& rows, uint32_t half, int16_t* top, int16_t* bottom) {
  const DChroma d;
  for (uint32_t j = 0; j < half; j += hn::Lanes(d)) {
    const VChroma here = triple(widenChroma(rows.here + j));
    hn::StoreU(hn::Add(here, widenChroma(rows.above + j)), d, top + 1 + j);
    hn::StoreU(hn::Add(here, widenChroma(rows.below + j)), d, bottom + 1 + j);
  }
  for (int16_t* padded : {top, bottom}) {
    padded[0] = padded[1];
    padded[half + 1] = padded[half];
  }
}

// Horizontal step: luma column 2j takes 3/4 of chroma sample j and 1/4 of j-1, column
// 2j+1 the same with j+1; the result is in sixteenths.
void widenRow(const int16_t* padded, uint32_t half, int16_t* out) {
  const DChroma d;
  for (uint32_t j = 0; j < half; j += hn::Lanes(d)) {
    const VChroma here = triple(hn::LoadU(d, padded + 1 + j));
    hn::StoreInterleaved2(hn::Add(here, hn::LoadU(d, padded + j)), hn::Add(here, hn::LoadU(d, padded + 2 + j)), d,
                          out + 2 * j);
  }
}

// A rendering's matrix as vectors, made once per row. rounding is added to every sum: half a
// code for the 8-bit results, none for the 16-bit ones, which round later.
struct MatrixVectors {
  MatrixVectors(const colour::Matrix& m, int32_t rounding)
      : luma(hn::Set(D32(), 16 * m.luma)),  // of Y itself: the products take 16 Y
        blueFromC1(hn::Set(D32(), m.blueFromC1)),
        redFromC2(hn::Set(D32(), m.redFromC2)),
        greenFromC1(hn::Set(D32(), m.greenFromC1)),
        greenFromC2(hn::Set(D32(), m.greenFromC2)),
        blueOffset(hn::Set(D32(), m.blueOffset + rounding)),
        greenOffset(hn::Set(D32(), m.greenOffset + rounding)),
        redOffset(hn::Set(D32(), m.redOffset + rounding)) {}
  V32 luma, blueFromC1, redFromC2, greenFromC1, greenFromC2, blueOffset, greenOffset, redOffset;
};

constexpr int32_t kHalfCode = 1 << (colour::kShift - 1);

struct ChannelSums {
  V32 blue, green, red;  // one lane per pixel
};

// The sums of the pixels from y, c1 and c2 on, in units of 2^-17 of a code.
HWY_INLINE ChannelSums sumsAt(const uint8_t* y, const int16_t* c1, const int16_t* c2, const MatrixVectors& m) {
  const D32 d;
  const hn::Rebind<uint8_t, D32> bytes;
  const hn::Rebind<int16_t, D32> words;
  const V32 luma = hn::Mul(hn::PromoteTo(d, hn::LoadU(bytes, y)), m.luma);
  const V32 chroma1 = hn::PromoteTo(d, hn::LoadU(words, c1)), chroma2 = hn::PromoteTo(d, hn::LoadU(words, c2));
  return {hn::Add(hn::Add(luma, m.blueOffset), hn::Mul(chroma1, m.blueFromC1)),
          hn::Add(hn::Add(hn::Add(luma, m.greenOffset), hn::Mul(chroma1, m.greenFromC1)),
                  hn::Mul(chroma2, m.greenFromC2)),
          hn::Add(hn::Add(luma, m.redOffset), hn::Mul(chroma2, m.redFromC2))};
}

// The 8-bit roll-off (Tone.h) of rounded channel values, each in a 32-bit lane; values up
// to 200 come out as they went in. Tone.h states it in 16-bit lanes: a channel's values
// (within -512 and 1000 for every input) overflow none of its steps there, so that their
// 32-bit lanes give the same results, the high half of a product taken by a shift.
HWY_INLINE V32 rollOff(V32 v) {
  const D32 d;
  const V32 x = hn::Min(hn::Max(hn::Sub(v, hn::Set(d, 200)), hn::Zero(d)), hn::Set(d, colour::kRollOffLastStep));
  const V32 t = hn::Sub(hn::Set(d, colour::kRollOffSquare),
                        hn::ShiftRight<16>(hn::Mul(hn::ShiftLeft<7>(x), hn::Set(d, colour::kRollOffCube))));
  const V32 drop = hn::ShiftRight<16>(hn::Mul(hn::Mul(x, x), t));  // x^2 t in 1/64 of a code
  // min(v, 200) + x, which is v up to the top step.
  const V32 upToTop = hn::Min(v, hn::Set(d, 200 + colour::kRollOffLastStep));
  const V32 sixtyFourths = hn::Sub(hn::ShiftLeft<6>(upToTop), drop);
  return hn::ShiftRight<6>(hn::Add(sixtyFourths, hn::Set(d, 32)));
}

// The channels in the order they go to memory, the fourth alpha where there is one.
template <Channels channels, typename D, typename V, typename T>
HWY_INLINE void storePixels(D d, V blue, V green, V red, T opaque, T* at) {
  const V first = redFirst(channels) ? red : blue, third = redFirst(channels) ? blue : red;
  if (hasAlpha(channels)) {
    hn::StoreInterleaved4(first, green, third, hn::Set(d, opaque), d, at);
  } else {
    hn::StoreInterleaved3(first, green, third, d, at);
  }
}

// Where each byte of a pixel's 32-bit lane lies in memory: the lane's value is built so that
// its bytes are the pixel's channels in order whatever the processor's byte order.
constexpr int byteShift(int byte) {
  return 8 * (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? byte : 3 - byte);
}

// Pixels of three channels, one to a 32-bit lane with a spare fourth byte, stored as 3 bytes
// each: the spare bytes dropped within each 128-bit block, then the blocks' twelve bytes put
// together. A step stores a whole vector, its last fourth beyond the step's pixels, which the
// next step overwrites; the last, `last`, only its own bytes.
#if HWY_TARGET == HWY_SCALAR
// One lane: its bytes.
struct PackedPixels {
  HWY_INLINE void store(V32 pixels, bool, uint8_t* at) const { storeBytes(pixels, 3, at); }
  HWY_INLINE void storeWhole(V32 pixels, uint8_t* at) const { storeBytes(pixels, 4, at); }
  static void storeBytes(V32 pixels, int count, uint8_t* at) {
    const uint32_t value = static_cast<uint32_t>(hn::GetLane(pixels));
    for (int byte = 0; byte < count; ++byte) at[byte] = static_cast<uint8_t>(value >> byteShift(byte));
  }
};
#else
struct PackedPixels {
  using DU32 = hn::RebindToUnsigned<D32>;
  using DBytes = hn::Repartition<uint8_t, D32>;

  PackedPixels() {
    const uint32_t lanes = static_cast<uint32_t>(hn::Lanes(D32()));
    // Lane i of the result: lane i % 3 of block i / 3; past three fourths, any.
    alignas(64) uint32_t source[colour::kBlock];
    for (uint32_t i = 0; i < lanes; ++i) source[i] = i < lanes / 4 * 3 ? i / 3 * 4 + i % 3 : 0;
    blocks = hn::SetTableIndices(DU32(), source);
  }

  HWY_INLINE void store(V32 pixels, bool last, uint8_t* at) const {
    const DBytes d8;
    alignas(16) static constexpr uint8_t kDropSpare[16] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15, 15, 15, 15};
    const auto inBlocks = hn::TableLookupBytes(hn::BitCast(d8, pixels), hn::LoadDup128(d8, kDropSpare));
    const auto packed = hn::BitCast(d8, hn::TableLookupLanes(hn::BitCast(DU32(), inBlocks), blocks));
    if (!last) return hn::StoreU(packed, d8, at);
    alignas(64) uint8_t whole[4 * colour::kBlock];
    hn::Store(packed, d8, whole);
    std::memcpy(at, whole, 3 * hn::Lanes(D32()));
  }

  HWY_INLINE void storeWhole(V32 pixels, uint8_t* at) const {
    const DBytes d8;
    hn::StoreU(hn::BitCast(d8, pixels), d8, at);
  }

  decltype(hn::SetTableIndices(DU32(), static_cast<const uint32_t*>(nullptr))) blocks;
};
#endif

// The step's pixels from first on, channels clipped to 0..255, one to a 32-bit lane in the
// channels' order, the fourth byte opaque alpha or spare.
template <Channels channels>
HWY_INLINE V32 pixelLanes(V32 blue, V32 green, V32 red) {
  const D32 d;
  const auto clip = [&d](V32 v) HWY_ATTR { return hn::Min(hn::Max(v, hn::Zero(d)), hn::Set(d, 255)); };
  const V32 first = redFirst(channels) ? red : blue, third = redFirst(channels) ? blue : red;
  const V32 pixels = hn::Or(hn::Or(hn::ShiftLeft<byteShift(0)>(clip(first)), hn::ShiftLeft<byteShift(1)>(clip(green))),
                            hn::ShiftLeft<byteShift(2)>(clip(third)));
  if (!hasAlpha(channels)) return pixels;
  return hn::Or(pixels, hn::Set(d, static_cast<int32_t>(uint32_t{0xFF} << byteShift(3))));
}

// One step's conversion: the pixels from first on, stored at `at`; `last` for the step with the
// highest addresses.
template <bool rollOffs, Channels channels, bool backwards>
HWY_INLINE void convertStep(const uint8_t* y, const int16_t* c1, const int16_t* c2, uint32_t first,
                            const MatrixVectors& matrix, const PackedPixels& packed, bool last, uint8_t* at) {
  const D32 d;
  const ChannelSums sums = sumsAt(y + first, c1 + first, c2 + first, matrix);
  V32 channel[3] = {hn::ShiftRight<colour::kShift>(sums.blue), hn::ShiftRight<colour::kShift>(sums.green),
                    hn::ShiftRight<colour::kShift>(sums.red)};
  for (V32& v : channel) {
    // Most steps have no channel above the knee, and keep the clip's cost.
    if (rollOffs && !hn::AllFalse(d, hn::Gt(v, hn::Set(d, 200)))) v = rollOff(v);
    if (backwards) v = hn::Reverse(d, v);
  }
  const V32 pixels = pixelLanes<channels>(channel[0], channel[1], channel[2]);
  if (hasAlpha(channels)) {
    packed.storeWhole(pixels, at);
  } else {
    packed.store(pixels, last, at);
  }
}

// Steps in the order of their addresses, so that each overwrites what the one before stored
// beyond its pixels: backwards, from the row's last step.
template <bool rollOffs, Channels channels, bool backwards>
void convertBytes(const uint8_t* y, const int16_t* c1, const int16_t* c2, uint32_t count,
                  const MatrixVectors& matrix, uint8_t* out, ptrdiff_t step) {
  const uint32_t lanes = static_cast<uint32_t>(hn::Lanes(D32()));
  const PackedPixels packed;
  // Offsets from out alone, so a negative step never forms a pointer before the buffer.
  const auto at = [&](uint32_t first) { return out + static_cast<ptrdiff_t>(backwards ? first + lanes - 1 : first) * step; };
  const auto firstOf = [&](uint32_t done) { return backwards ? count - lanes - done : done; };
  uint32_t done = 0;
  for (; done + lanes < count; done += lanes) {
    const uint32_t first = firstOf(done);
    convertStep<rollOffs, channels, backwards>(y, c1, c2, first, matrix, packed, false, at(first));
  }
  const uint32_t first = firstOf(done);
  convertStep<rollOffs, channels, backwards>(y, c1, c2, first, matrix, packed, true, at(first));
}

// The conversion through the tone's transform, a block at a time, in the channels' order.
template <Depth depth, Channels channels>
void convertThrough(const uint8_t* y, const int16_t* c1, const int16_t* c2, uint32_t count, const colour::Tone& tone,
                    uint8_t* out, ptrdiff_t step) {
  const D32 d;
  const MatrixVectors matrix(tone.matrix, 0);
  int32_t sums[3][colour::kBlock];
  for (uint32_t first = 0; first < count; first += colour::kBlock) {
    for (uint32_t i = 0; i < colour::kBlock; i += static_cast<uint32_t>(hn::Lanes(d))) {
      const ChannelSums s = sumsAt(y + first + i, c1 + first + i, c2 + first + i, matrix);
      hn::StoreU(s.blue, d, sums[0] + i);
      hn::StoreU(s.green, d, sums[1] + i);
      hn::StoreU(s.red, d, sums[2] + i);
    }
    uint8_t* at = out + static_cast<ptrdiff_t>(first) * step;
    if (depth == Depth::Words) {
      tone.transform->toWords(sums[0], sums[1], sums[2], colour::kBlock, channels, at, step);
    } else {
      tone.transform->toBytes(sums[0], sums[1], sums[2], colour::kBlock, channels, at, step);
    }
  }
}

// The colour conversion (Colour.h) to bytes in the channels' order; backwards, a step's last
// pixel has the lowest address.
template <Channels channels>
void convertRow(const uint8_t* y, const int16_t* c1, const int16_t* c2, uint32_t count, const colour::Tone& tone,
                uint8_t* out, ptrdiff_t step) {
  if (tone.transform) return convertThrough<Depth::Bytes, channels>(y, c1, c2, count, tone, out, step);
  const MatrixVectors matrix(tone.matrix, kHalfCode);
  if (tone.rollOff) {
    if (step > 0) return convertBytes<true, channels, false>(y, c1, c2, count, matrix, out, step);
    return convertBytes<true, channels, true>(y, c1, c2, count, matrix, out, step);
  }
  if (step > 0) return convertBytes<false, channels, false>(y, c1, c2, count, matrix, out, step);
  convertBytes<false, channels, true>(y, c1, c2, count, matrix, out, step);
}

// One channel's sums as 16-bit values in 32-bit lanes (Tone.h).
template <bool rollOffs>
HWY_INLINE V32 toWords(V32 sum) {
  const D32 d;
  const DF df;
  using VF = hn::Vec<DF>;
  const V32 quarterCode = hn::ShiftRight<4>(sum);
  const V32 times257 = hn::Add(hn::ShiftLeft<8>(quarterCode), quarterCode);
  const V32 linear = hn::ShiftRight<colour::kShift - 4>(hn::Add(times257, hn::Set(d, 1 << (colour::kShift - 5))));
  if (!rollOffs) return linear;
  const auto above = hn::Gt(sum, hn::Set(d, colour::kKneeSum));
  if (hn::AllFalse(d, above)) return linear;
  // Each product and sum rounded on its own, as written: the build contracts none of them.
  const VF x = hn::Min(hn::Max(hn::Sub(hn::Mul(hn::ConvertTo(df, sum), hn::Set(df, 1.0f / (1 << colour::kShift))),
                                       hn::Set(df, static_cast<float>(colour::kKnee))),
                               hn::Zero(df)),
                       hn::Set(df, static_cast<float>(colour::kSpan)));
  const VF drop = hn::Mul(hn::Mul(x, x), hn::Sub(hn::Set(df, static_cast<float>(colour::kSquareTerm)),
                                                 hn::Mul(hn::Set(df, static_cast<float>(colour::kCubeTerm)), x)));
  const VF curve = hn::Add(hn::Set(df, static_cast<float>(colour::kKnee)), hn::Sub(x, drop));
  return hn::IfThenElse(above, hn::NearestInt(hn::Mul(curve, hn::Set(df, 257))), linear);
}

// The words as little-endian bytes hold them, whatever the processor's order.
HWY_INLINE hn::Vec<DU16> littleEndian(hn::Vec<DU16> words) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return hn::Or(hn::ShiftLeft<8>(words), hn::ShiftRight<8>(words));
#else
  return words;
#endif
}

template <bool rollOffs, Channels channels, bool backwards>
void convertWords(const uint8_t* y, const int16_t* c1, const int16_t* c2, uint32_t count,
                  const MatrixVectors& matrix, uint8_t* out, ptrdiff_t step) {
  const D32 d;
  const DU16 du16;
  const uint32_t lanes = static_cast<uint32_t>(hn::Lanes(d));
  for (uint32_t first = 0; first < count; first += lanes) {
    const ChannelSums sums = sumsAt(y + first, c1 + first, c2 + first, matrix);
    V32 blue = toWords<rollOffs>(sums.blue), green = toWords<rollOffs>(sums.green), red = toWords<rollOffs>(sums.red);
    if (backwards) {
      blue = hn::Reverse(d, blue);
      green = hn::Reverse(d, green);
      red = hn::Reverse(d, red);
    }
    uint8_t* at = out + static_cast<ptrdiff_t>(backwards ? first + lanes - 1 : first) * step;
    // Saturated to 0..65535. The rows' 16-bit pixels start at even addresses
    // (pcd/PixelLayout.h).
    storePixels<channels>(du16, littleEndian(hn::DemoteTo(du16, blue)), littleEndian(hn::DemoteTo(du16, green)),
                          littleEndian(hn::DemoteTo(du16, red)), uint16_t{0xFFFF}, reinterpret_cast<uint16_t*>(at));
  }
}

// The colour conversion to 16-bit little-endian words in the channels' order.
template <Channels channels>
void convertRowToWords(const uint8_t* y, const int16_t* c1, const int16_t* c2, uint32_t count,
                       const colour::Tone& tone, uint8_t* out, ptrdiff_t step) {
  if (tone.transform) return convertThrough<Depth::Words, channels>(y, c1, c2, count, tone, out, step);
  const MatrixVectors matrix(tone.matrix, 0);
  if (tone.rollOff) {
    if (step > 0) return convertWords<true, channels, false>(y, c1, c2, count, matrix, out, step);
    return convertWords<true, channels, true>(y, c1, c2, count, matrix, out, step);
  }
  if (step > 0) return convertWords<false, channels, false>(y, c1, c2, count, matrix, out, step);
  convertWords<false, channels, true>(y, c1, c2, count, matrix, out, step);
}

template <colour::Converter convert>
void decodeRowPairWith(const uint8_t* luma0, const uint8_t* luma1, const ChromaRows& c1, const ChromaRows& c2,
                       uint32_t width, const colour::Tone& tone, uint8_t* out0, uint8_t* out1, ptrdiff_t step) {
  const uint32_t half = width / 2;
  int16_t top[kMaxWidth / 2 + 2], bottom[kMaxWidth / 2 + 2];
  int16_t c1Row0[kMaxWidth], c1Row1[kMaxWidth], c2Row0[kMaxWidth], c2Row1[kMaxWidth];
  blendRows(c1, half, top, bottom);
  widenRow(top, half, c1Row0);
  widenRow(bottom, half, c1Row1);
  blendRows(c2, half, top, bottom);
  widenRow(top, half, c2Row0);
  widenRow(bottom, half, c2Row1);
  convert(luma0, c1Row0, c2Row0, width, tone, out0, step);
  convert(luma1, c1Row1, c2Row1, width, tone, out1, step);
}

template <Depth depth, Channels channels>
constexpr colour::Converter converter() {
  return depth == Depth::Bytes ? convertRow<channels> : convertRowToWords<channels>;
}

// One depth's routines for every order of channels, as Kernel holds them.
template <Depth depth>
constexpr KernelFormats formatsFor() {
  static_assert(static_cast<int>(Channels::BGR) == 0 && static_cast<int>(Channels::RGB) == 1 &&
                    static_cast<int>(Channels::RGBA) == 2 && static_cast<int>(Channels::BGRA) == 3 &&
                    kChannelOrders == 4,
                "the tables follow the order of Channels");
  return {{decodeRowPairWith<converter<depth, Channels::BGR>()>, decodeRowPairWith<converter<depth, Channels::RGB>()>,
           decodeRowPairWith<converter<depth, Channels::RGBA>()>,
           decodeRowPairWith<converter<depth, Channels::BGRA>()>},
          {converter<depth, Channels::BGR>(), converter<depth, Channels::RGB>(), converter<depth, Channels::RGBA>(),
           converter<depth, Channels::BGRA>()}};
}

}  // namespace

// This target's routines.
const Kernel* kernelHere() {
  static const Kernel kernel{hwy::TargetName(HWY_TARGET), {formatsFor<Depth::Bytes>(), formatsFor<Depth::Words>()}};
  return &kernel;
}

}  // namespace HWY_NAMESPACE
}  // namespace pcd
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pcd {

HWY_EXPORT(kernelHere);

const std::vector<Kernel>& kernels() {
  static const std::vector<Kernel> available = [] {
    std::vector<Kernel> list;
    // Higher bits are the lesser targets; the scalar one is the highest.
    const int64_t runnable = hwy::SupportedTargets() & HWY_TARGETS;
    for (int bit = 62; bit >= 0; --bit) {
      const int64_t target = int64_t{1} << bit;
      if (runnable & target) list.push_back(*simd::entryFor(HWY_DISPATCH_TABLE(kernelHere), target)());
    }
    return list;
  }();
  return available;
}

const Kernel& chosenKernel() {
  static const Kernel& chosen = *PCD_SIMD_CHOSEN(kernelHere)();
  return chosen;
}

}  // namespace pcd
#endif  // HWY_ONCE
