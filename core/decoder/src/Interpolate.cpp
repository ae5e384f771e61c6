#include "pcd/Interpolate.h"

#include <emmintrin.h>

#include <algorithm>

namespace pcd {

namespace {

// Sixteen source columns a step, while the step's right neighbours exist; the rest, with
// the last column's clamp, one at a time. pavgb rounds up, which is exactly (a + b + 1) / 2.
constexpr uint32_t kStep = 16;

__m128i load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

void storePairs(uint8_t* out, __m128i even, __m128i odd) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(even, odd));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kStep), _mm_unpackhi_epi8(even, odd));
}

void evenRow(const uint8_t* s, uint32_t width, uint8_t* out) {
  uint32_t x = 0;
  for (; x + kStep < width; x += kStep) {
    const __m128i here = load(s + x);
    storePairs(out + 2 * x, here, _mm_avg_epu8(here, load(s + x + 1)));
  }
  for (; x < width; ++x) {
    const uint32_t right = std::min(x + 1, width - 1);
    out[2 * x] = s[x];
    out[2 * x + 1] = static_cast<uint8_t>((s[x] + s[right] + 1) >> 1);
  }
}

// The four-sample mean in 16 bits, so that it is rounded once.
__m128i mean4(__m128i a, __m128i aRight, __m128i b, __m128i bRight, __m128i (*half)(__m128i, __m128i)) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i sum = _mm_add_epi16(_mm_add_epi16(half(a, zero), half(aRight, zero)),
                                    _mm_add_epi16(half(b, zero), half(bRight, zero)));
  return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(2)), 2);
}

void oddRow(const uint8_t* a, const uint8_t* b, uint32_t width, uint8_t* out) {
  uint32_t x = 0;
  for (; x + kStep < width; x += kStep) {
    const __m128i a0 = load(a + x), a1 = load(a + x + 1), b0 = load(b + x), b1 = load(b + x + 1);
    const __m128i low = mean4(a0, a1, b0, b1, _mm_unpacklo_epi8);
    const __m128i high = mean4(a0, a1, b0, b1, _mm_unpackhi_epi8);
    storePairs(out + 2 * x, _mm_avg_epu8(a0, b0), _mm_packus_epi16(low, high));
  }
  for (; x < width; ++x) {
    const uint32_t right = std::min(x + 1, width - 1);
    out[2 * x] = static_cast<uint8_t>((a[x] + b[x] + 1) >> 1);
    out[2 * x + 1] = static_cast<uint8_t>((a[x] + a[right] + b[x] + b[right] + 2) >> 2);
  }
}

}  // namespace

void interpolateRow(const uint8_t* source, uint32_t width, uint32_t height, size_t stride, uint32_t ty,
                    uint8_t* out) {
  const uint32_t y = ty / 2;
  const uint8_t* row = source + y * stride;
  if (ty % 2 == 0) {
    evenRow(row, width, out);
  } else {
    oddRow(row, source + std::min(y + 1, height - 1) * stride, width, out);
  }
}

// Prediction and residual widened to 16 bits, packed back with unsigned saturation: the
// clamp to 0..255.
void predictAndAdd(const uint8_t* source, uint32_t width, uint32_t height, size_t stride, uint32_t ty,
                   const int8_t* residuals, uint8_t* out) {
  interpolateRow(source, width, height, stride, ty, out);
  const uint32_t count = 2 * width;
  uint32_t x = 0;
  const __m128i zero = _mm_setzero_si128();
  for (; x + kStep <= count; x += kStep) {
    const __m128i prediction = load(out + x);
    const __m128i residual = load(reinterpret_cast<const uint8_t*>(residuals + x));
    const __m128i sign = _mm_cmpgt_epi8(zero, residual);
    const __m128i low = _mm_add_epi16(_mm_unpacklo_epi8(prediction, zero), _mm_unpacklo_epi8(residual, sign));
    const __m128i high = _mm_add_epi16(_mm_unpackhi_epi8(prediction, zero), _mm_unpackhi_epi8(residual, sign));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
  }
  for (; x < count; ++x) out[x] = static_cast<uint8_t>(std::clamp(out[x] + residuals[x], 0, 255));
}

}  // namespace pcd
