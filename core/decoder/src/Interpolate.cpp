// The interpolation over the vector library, compiled for each of its targets (this file is
// included once per target by hwy/foreach_target.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "Interpolate.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>

#include "pcd/Interpolate.h"
#include "simd/Targets.h"

HWY_BEFORE_NAMESPACE();
namespace pcd {
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

// One 16-bit lane per source column, its samples loaded as bytes: the four-sample mean is
// summed in 16 bits, so that it is rounded once.
using D16 = hn::ScalableTag<int16_t>;
using D8 = hn::Rebind<uint8_t, D16>;
using V16 = hn::Vec<D16>;

V16 widen(const uint8_t* at) { return hn::PromoteTo(D16(), hn::LoadU(D8(), at)); }

// A step of columns while the step's right neighbours exist; the rest, with the last
// column's clamp, one at a time. AverageRound is exactly (a + b + 1) / 2.
void evenRow(const uint8_t* s, uint32_t width, uint8_t* out) {
  const D8 d;
  const uint32_t step = static_cast<uint32_t>(hn::Lanes(d));
  uint32_t x = 0;
  for (; x + step < width; x += step) {
    const auto here = hn::LoadU(d, s + x);
    hn::StoreInterleaved2(here, hn::AverageRound(here, hn::LoadU(d, s + x + 1)), d, out + 2 * x);
  }
  for (; x < width; ++x) {
    const uint32_t right = std::min(x + 1, width - 1);
    out[2 * x] = s[x];
    out[2 * x + 1] = static_cast<uint8_t>((s[x] + s[right] + 1) >> 1);
  }
}

void oddRow(const uint8_t* a, const uint8_t* b, uint32_t width, uint8_t* out) {
  const D8 d;
  const D16 d16;
  const uint32_t step = static_cast<uint32_t>(hn::Lanes(d));
  uint32_t x = 0;
  for (; x + step < width; x += step) {
    const V16 sum = hn::Add(hn::Add(widen(a + x), widen(a + x + 1)), hn::Add(widen(b + x), widen(b + x + 1)));
    const auto mean = hn::DemoteTo(d, hn::ShiftRight<2>(hn::Add(sum, hn::Set(d16, 2))));
    hn::StoreInterleaved2(hn::AverageRound(hn::LoadU(d, a + x), hn::LoadU(d, b + x)), mean, d, out + 2 * x);
  }
  for (; x < width; ++x) {
    const uint32_t right = std::min(x + 1, width - 1);
    out[2 * x] = static_cast<uint8_t>((a[x] + b[x] + 1) >> 1);
    out[2 * x + 1] = static_cast<uint8_t>((a[x] + a[right] + b[x] + b[right] + 2) >> 2);
  }
}

}  // namespace

void interpolateRowHere(const uint8_t* source, uint32_t width, uint32_t height, size_t stride, uint32_t ty,
                        uint8_t* out) {
  const uint32_t y = ty / 2;
  const uint8_t* row = source + y * stride;
  if (ty % 2 == 0) {
    evenRow(row, width, out);
  } else {
    oddRow(row, source + std::min(y + 1, height - 1) * stride, width, out);
  }
}

// Prediction and residual widened to 16 bits, narrowed back with unsigned saturation: the
// clamp to 0..255.
void predictAndAddHere(const uint8_t* source, uint32_t width, uint32_t height, size_t stride, uint32_t ty,
                       const int8_t* residuals, uint8_t* out) {
  interpolateRowHere(source, width, height, stride, ty, out);
  const D16 d16;
  const D8 d;
  const hn::Rebind<int8_t, D16> dSigned;
  const uint32_t count = 2 * width, step = static_cast<uint32_t>(hn::Lanes(d16));
  uint32_t x = 0;
  for (; x + step <= count; x += step) {
    const V16 sum = hn::Add(widen(out + x), hn::PromoteTo(d16, hn::LoadU(dSigned, residuals + x)));
    hn::StoreU(hn::DemoteTo(d, sum), d, out + x);
  }
  for (; x < count; ++x) out[x] = static_cast<uint8_t>(std::clamp(out[x] + residuals[x], 0, 255));
}

}  // namespace HWY_NAMESPACE
}  // namespace pcd
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pcd {

HWY_EXPORT(interpolateRowHere);
HWY_EXPORT(predictAndAddHere);

void interpolateRow(const uint8_t* source, uint32_t width, uint32_t height, size_t stride, uint32_t ty,
                    uint8_t* out) {
  static const auto chosen = PCD_SIMD_CHOSEN(interpolateRowHere);
  chosen(source, width, height, stride, ty, out);
}

void predictAndAdd(const uint8_t* source, uint32_t width, uint32_t height, size_t stride, uint32_t ty,
                   const int8_t* residuals, uint8_t* out) {
  static const auto chosen = PCD_SIMD_CHOSEN(predictAndAddHere);
  chosen(source, width, height, stride, ty, residuals, out);
}

}  // namespace pcd
#endif  // HWY_ONCE
