// PhotoYCC to display RGB in 20-bit fixed point:
//   L = 1.3584 Y,  c1 = 2.2179 (C1 - 156),  c2 = 1.8215 (C2 - 137)
//   R = L + c2,  G = L - 0.194 c1 - 0.509 c2,  B = L + c1
// rounded to nearest and clipped to 0..255. Chroma arrives upsampled, in sixteenths of a
// code, so the 3/4-1/4 interpolation weights never lose precision. Each coefficient is
// within 2^-21 of its exact value, so a result is within 0.003 of exact arithmetic; all
// sums stay below 2^30 in magnitude, so int32 cannot overflow.
#pragma once

#include <cstdint>

namespace pcd::colour {

constexpr int kShift = 20;
constexpr int32_t fixed(double value) { return static_cast<int32_t>(value * (1 << kShift) + 0.5); }

constexpr int32_t kLuma = fixed(1.3584);
constexpr int32_t kBlueFromC1 = fixed(2.2179 / 16);
constexpr int32_t kRedFromC2 = fixed(1.8215 / 16);
constexpr int32_t kGreenFromC1 = fixed(0.194 * 2.2179 / 16);
constexpr int32_t kGreenFromC2 = fixed(0.509 * 1.8215 / 16);
constexpr int32_t kHalf = 1 << (kShift - 1);
constexpr int32_t kC1Neutral = 156 * 16;
constexpr int32_t kC2Neutral = 137 * 16;

// A negative value is below one half and rounds to 0.
inline uint8_t clip(int32_t value) {
  if (value < 0) return 0;
  value >>= kShift;
  return value > 255 ? 255 : static_cast<uint8_t>(value);
}

// y: stored luma byte; c1, c2: upsampled chroma in sixteenths (0..4080). Writes B, G, R.
inline void toBgr(int32_t y, int32_t c1, int32_t c2, uint8_t* bgr) {
  const int32_t l = kLuma * y + kHalf;
  const int32_t d1 = c1 - kC1Neutral;
  const int32_t d2 = c2 - kC2Neutral;
  bgr[0] = clip(l + kBlueFromC1 * d1);
  bgr[1] = clip(l - kGreenFromC1 * d1 - kGreenFromC2 * d2);
  bgr[2] = clip(l + kRedFromC2 * d2);
}

}  // namespace pcd::colour
