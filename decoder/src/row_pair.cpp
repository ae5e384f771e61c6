#include "row_pair.h"

#include <emmintrin.h>

#include <initializer_list>

#include "colour.h"
#include "pcd/level.h"

namespace pcd {

namespace {

// The widest level's row; every level's chroma width is a multiple of 8.
constexpr uint32_t kMaxWidth = 768;
static_assert(geometry(Level::Base).width == kMaxWidth, "buffers sized for Base");

__m128i widen(const uint8_t* bytes) {
  return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)), _mm_setzero_si128());
}
__m128i load(const int16_t* words) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(words)); }
__m128i triple(__m128i words) { return _mm_add_epi16(_mm_slli_epi16(words, 1), words); }

// Vertical step for both luma rows of the pair: 3/4 of the pair's own chroma row and 1/4
// of the row above (top) or below (bottom), in quarters. Each output has one repeated
// sample at either end, so the horizontal step needs no edge case.
void blendRows(const ChromaRows& rows, uint32_t half, int16_t* top, int16_t* bottom) {
  for (uint32_t j = 0; j < half; j += 8) {
    const __m128i here = triple(widen(rows.here + j));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(top + 1 + j), _mm_add_epi16(here, widen(rows.above + j)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bottom + 1 + j), _mm_add_epi16(here, widen(rows.below + j)));
  }
  for (int16_t* padded : {top, bottom}) {
    padded[0] = padded[1];
    padded[half + 1] = padded[half];
  }
}

// Horizontal step: luma column 2j takes 3/4 of chroma sample j and 1/4 of j-1, column
// 2j+1 the same with j+1; the result is in sixteenths.
void widenRow(const int16_t* padded, uint32_t half, int16_t* out) {
  for (uint32_t j = 0; j < half; j += 8) {
    const __m128i here = triple(load(padded + 1 + j));
    const __m128i even = _mm_add_epi16(here, load(padded + j));
    const __m128i odd = _mm_add_epi16(here, load(padded + 2 + j));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * j), _mm_unpacklo_epi16(even, odd));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * j + 8), _mm_unpackhi_epi16(even, odd));
  }
}

}  // namespace

void decodeRowPair(const uint8_t* luma0, const uint8_t* luma1, const ChromaRows& c1, const ChromaRows& c2,
                   uint32_t width, uint8_t* out0, uint8_t* out1, ptrdiff_t step) {
  const uint32_t half = width / 2;
  int16_t top[kMaxWidth / 2 + 2], bottom[kMaxWidth / 2 + 2];
  int16_t c1Row0[kMaxWidth], c1Row1[kMaxWidth], c2Row0[kMaxWidth], c2Row1[kMaxWidth];
  blendRows(c1, half, top, bottom);
  widenRow(top, half, c1Row0);
  widenRow(bottom, half, c1Row1);
  blendRows(c2, half, top, bottom);
  widenRow(top, half, c2Row0);
  widenRow(bottom, half, c2Row1);
  colour::toBgr(luma0, c1Row0, c2Row0, width, out0, step);
  colour::toBgr(luma1, c1Row1, c2Row1, width, out1, step);
}

}  // namespace pcd
