// The transform's steps over the vector library, compiled for each of its targets (this file
// is included once per target by hwy/foreach_target.h). Every lane takes the arithmetic of a
// single pixel: the tables are read lane by lane, and no multiply and add are contracted.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "TransformSteps.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "Colour.h"
#include "TransformSteps.h"
#include "simd/Targets.h"

HWY_BEFORE_NAMESPACE();
namespace pcd::colour {
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::CappedTag<float, 4>;
using DI = hn::Rebind<int32_t, DF>;
using VF = hn::Vec<DF>;
using VI = hn::Vec<DI>;

// The nodes at the positions, each advanced by its fraction of the rise to the next.
HWY_INLINE VF interpolate(const Node* table, VI positions, VF fraction) {
  const DF d;
  const float* values = &table[0].value;
  const VI at = hn::ShiftLeft<1>(positions);  // two floats a node
  const VF value = hn::GatherIndex(d, values, at), rise = hn::GatherIndex(d, values + 1, at);
  return hn::Add(value, hn::Mul(rise, fraction));
}

// Step 1 for a vector of sums, clamped to the table.
HWY_INLINE VF firstStep(const Node* table, const int32_t* sums) {
  const DF d;
  const DI di;
  const VF steps =
      hn::Mul(hn::ConvertTo(d, hn::LoadU(di, sums)), hn::Set(d, static_cast<float>(kStepsPerCode) / (1 << kShift)));
  const VF position = hn::Sub(steps, hn::Set(d, static_cast<float>(kLowest * kStepsPerCode)));
  const VF inTable = hn::Min(hn::Max(position, hn::Zero(d)), hn::Set(d, kFirstEntries - 1.001f));
  const VI whole = hn::ConvertTo(di, inTable);  // truncated
  return interpolate(table, whole, hn::Sub(inTable, hn::ConvertTo(d, whole)));
}

// Step 3 for values of linear light, as 16-bit values in 32-bit lanes: clamped to 2^-24..1
// first, so that the floats' bits rise with them; the node by their exponent and top
// mantissa bits, the fraction by the bits below.
HWY_INLINE VI lastStep(const Node* table, VF linear) {
  const DF d;
  const DI di;
  const VF clamped = hn::Min(hn::Max(linear, hn::Set(d, kSmallest)), hn::Set(d, 1.0f));
  const VI offset = hn::Sub(hn::BitCast(di, clamped), hn::Set(di, static_cast<int32_t>(bitsOf(kSmallest))));
  const VF fraction = hn::Mul(hn::ConvertTo(d, hn::And(offset, hn::Set(di, (1 << kDroppedBits) - 1))),
                              hn::Set(d, 1.0f / (1 << kDroppedBits)));
  return hn::ConvertTo(di, interpolate(table, hn::ShiftRight<kDroppedBits>(offset), fraction));
}

}  // namespace

void transformPixelsHere(const TransformSteps& steps, const int32_t* blue, const int32_t* green, const int32_t* red,
                         uint32_t count, uint16_t (*words)[3]) {
  const DF d;
  const DI di;
  const uint32_t lanes = static_cast<uint32_t>(hn::Lanes(d));
  int32_t values[3][4];  // blue, green, red: 16-bit values
  if (steps.identity) {
    const VF full = hn::Set(d, 65535), half = hn::Set(d, 0.5f), zero = hn::Zero(d), one = hn::Set(d, 1);
    for (uint32_t i = 0; i < count; i += lanes) {
      const VF light[3] = {firstStep(steps.firstTable, blue + i), firstStep(steps.firstTable, green + i),
                           firstStep(steps.firstTable, red + i)};
      for (int c = 0; c < 3; ++c)
        hn::StoreU(hn::ConvertTo(di, hn::Add(hn::Mul(hn::Min(hn::Max(light[c], zero), one), full), half)), di,
                   values[c]);
      for (uint32_t p = 0; p < lanes; ++p)
        for (int c = 0; c < 3; ++c) words[i + p][c] = static_cast<uint16_t>(values[c][p]);
    }
    return;
  }
  VF matrix[3][3];  // rows blue, green, red of the output; columns red, green, blue
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 3; ++k) matrix[c][k] = hn::Set(d, steps.matrix[2 - c][k]);
  for (uint32_t i = 0; i < count; i += lanes) {
    const VF r = firstStep(steps.firstTable, red + i), g = firstStep(steps.firstTable, green + i),
             b = firstStep(steps.firstTable, blue + i);
    for (int c = 0; c < 3; ++c) {
      const VF target = hn::Add(hn::Add(hn::Mul(matrix[c][0], r), hn::Mul(matrix[c][1], g)), hn::Mul(matrix[c][2], b));
      hn::StoreU(lastStep(steps.lastTable, target), di, values[c]);
    }
    for (uint32_t p = 0; p < lanes; ++p)
      for (int c = 0; c < 3; ++c) words[i + p][c] = static_cast<uint16_t>(values[c][p]);
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace pcd::colour
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pcd::colour {

HWY_EXPORT(transformPixelsHere);

void transformPixels(const TransformSteps& steps, const int32_t* blue, const int32_t* green, const int32_t* red,
                     uint32_t count, uint16_t (*words)[3]) {
  static const auto chosen = PCD_SIMD_CHOSEN(transformPixelsHere);
  chosen(steps, blue, green, red, count, words);
}

}  // namespace pcd::colour
#endif  // HWY_ONCE
