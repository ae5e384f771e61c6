// The three renderings (pcd/Rendering.h) as the kernels compute them.
//
// Every rendering starts from the published matrix (Colour.h), held in fixed point: each
// coefficient in 16 bits with 13 fractional bits, the products summed in 32 bits in units of
// 2^-17 of a code. Full scales the matrix by 1 / 1.3584, which maps 346.4 to 255 (and, at 16
// bits, 65535). Keep rolls off the highlights after the matrix, per channel.
//
// The roll-off: above 200, the cubic Hermite segment from (200, 200) with slope 1 to
// (346.4, 255) with slope 0. Slope 1 at the knee joins the published mid-tones without a
// kink; slope 0 at the top joins the saturated colours beyond it, which stay 255, without
// one either; in between it rises strictly (its slope has no root below 346.4). Reference
// white, 247.2, shows at 235, bright but not dull; the test card's patches at 150, 166, 182,
// 200, 225 and 255 become 204, 222, 235, 245, 253 and 255. A cubic keeps the 8-bit kernels'
// arithmetic in a few 16-bit multiplies, which an exponent would not.
#pragma once

#include <cmath>
#include <cstdint>

#include "pcd/Rendering.h"

namespace pcd::colour {

// The knee and the top neutral value (Y = 255) on the display scale.
constexpr double kKnee = 200.0;
constexpr double kTopNeutral = 1.3584 * 255;
constexpr double kSpan = kTopNeutral - kKnee;
constexpr double kRise = 255.0 - kKnee;
// g(x) = x - a x^2 + b x^3 over the span: g(0) = 0, g'(0) = 1, g(kSpan) = kRise, g'(kSpan) = 0.
constexpr double kSquareTerm = (2 * kSpan - 3 * kRise) / (kSpan * kSpan);
constexpr double kCubeTerm = (kSpan - 2 * kRise) / (kSpan * kSpan * kSpan);

// The curve above a knee, x from 0 to span, rising from slope 1 at 0 to rise at span. Up to
// keep's own ratio of span to rise (kSpan / kRise, its curve without exposure) it has slope 0
// at span: up to a span of three rises the cubic above, beyond it (where a cubic would
// overshoot) rise (1 - (1 - x / span)^p) with p = span / rise, which at three rises is the
// same curve. A longer span (a brightening exposure, or scene light) flattens those onto
// their top well before it, merging the brightest stored steps even at 16 bits; there the
// curve keeps a floor slope f, f x + (1 - f) g(x) with g the curve of slope 0 rising
// (rise - f span) / (1 - f), f = (ratio - kSpan / kRise) / (2 ratio^2): 0 at keep's own
// ratio, so that the curve grows from it without a jump, and never more than a half of
// rise / span, so that g still rises.
inline double rollOffCurve(double x, double span, double rise) {
  const double ratio = span / rise, ownRatio = kSpan / kRise;
  const double floor = ratio > ownRatio ? (ratio - ownRatio) / (2 * ratio * ratio) : 0;
  const double inner = (rise - floor * span) / (1 - floor);
  double curve;
  if (span <= 3 * inner) {
    const double square = (2 * span - 3 * inner) / (span * span), cube = (span - 2 * inner) / (span * span * span);
    curve = x - x * x * (square - cube * x);
  } else {
    curve = inner * (1 - std::pow(1 - x / span, span / inner));
  }
  return floor * x + (1 - floor) * curve;
}

// The roll-off of a display value v above the knee onto 255 at top (kTopNeutral, or the
// brighter top an exposure makes), unclipped below the knee.
inline double rollOffTo(double v, double top) {
  if (v <= kKnee) return v;
  if (v >= top) return 255;
  return kKnee + rollOffCurve(v - kKnee, top - kKnee, kRise);
}

// The keep rendering of a display value v, before rounding: 0 below 0, 255 from the top up.
inline double rollOff(double v) { return v < 0 ? 0 : rollOffTo(v, kTopNeutral); }

// The matrix's fixed point: inputs are 16 Y and chroma in sixteenths, so a coefficient
// carries a 1/16 on top of the 2^17.
constexpr int kShift = 17;
constexpr int16_t fixedPoint(double coefficient) {
  return static_cast<int16_t>(coefficient * (1 << kShift) / 16 + (coefficient < 0 ? -0.5 : 0.5));
}

struct Matrix {
  int16_t luma, blueFromC1, redFromC2, greenFromC1, greenFromC2;
  // The neutral chroma (156 and 137, in sixteenths) taken out of the products, exactly.
  int32_t blueOffset, greenOffset, redOffset;
};

constexpr Matrix matrix(double scale) {
  const int16_t luma = fixedPoint(1.3584 * scale), blueFromC1 = fixedPoint(2.2179 * scale),
                redFromC2 = fixedPoint(1.8215 * scale), greenFromC1 = fixedPoint(-0.194 * 2.2179 * scale),
                greenFromC2 = fixedPoint(-0.509 * 1.8215 * scale);
  constexpr int32_t c1Neutral = 156 * 16, c2Neutral = 137 * 16;
  return {luma,
          blueFromC1,
          redFromC2,
          greenFromC1,
          greenFromC2,
          -blueFromC1 * c1Neutral,
          -greenFromC1 * c1Neutral - greenFromC2 * c2Neutral,
          -redFromC2 * c2Neutral};
}

class Transform;

// A rendering as the kernels take it. With a transform (ColourTransform.h) the kernels hand
// it the matrix's unrounded sums, unclipped, and it makes the output values; the matrix is
// then the published one, unscaled.
struct Tone {
  Matrix matrix;
  bool rollOff;
  const Transform* transform = nullptr;
};

const Tone& toneFor(Rendering rendering);

// The 8-bit kernels' roll-off works on the rounded channel value v, in 16-bit lanes:
//   x = clamp(v - 200, 0, 146), t = a - b x (2^-22), out = min(v, 200) + x - x^2 t,
// with x^2 t taken to 1/64 of a code. Over every v that a channel can take it is within 0.52
// of rollOff(v) and never decreases.
constexpr int16_t kRollOffSquare = static_cast<int16_t>(kSquareTerm * (1 << 22) + 0.5);
constexpr int16_t kRollOffCube = static_cast<int16_t>(kCubeTerm * (1 << 22) * 512 + 0.5);  // of x << 7
constexpr int16_t kRollOffLastStep = 146;

// The 16-bit kernels take the channel's sum (units of 2^-17 of a code, before rounding)
// times 65535 / 255, rounded, its lowest four bits dropped first so that the product stays
// within 32 bits; keep's lanes above 200 take rollOff in single precision instead, within
// 0.01 of a 16-bit step of it.
constexpr int32_t kKneeSum = 200 << kShift;

}  // namespace pcd::colour
