#include "colour.h"

#include <emmintrin.h>

#include <cstring>

namespace pcd::colour {

namespace {

// Chroma arrives in sixteenths, so its coefficients carry the 1/16.
constexpr float kLuma = 1.3584f;
constexpr float kBlueFromC1 = 2.2179f / 16;
constexpr float kRedFromC2 = 1.8215f / 16;
constexpr float kGreenFromC1 = 0.194f * 2.2179f / 16;
constexpr float kGreenFromC2 = 0.509f * 1.8215f / 16;
constexpr int16_t kC1Neutral = 156 * 16;
constexpr int16_t kC2Neutral = 137 * 16;

// Signed 16-bit lanes 0-3 or 4-7 as floats.
inline __m128 lowFloats(__m128i words) {
  return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(words, words), 16));
}
inline __m128 highFloats(__m128i words) {
  return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(words, words), 16));
}

struct Channels {
  __m128i blue, green, red;  // 32-bit lanes, rounded to nearest
};

inline Channels convertFour(__m128 luma, __m128 d1, __m128 d2) {
  const __m128 l = _mm_mul_ps(luma, _mm_set1_ps(kLuma));
  const __m128 greenOff = _mm_add_ps(_mm_mul_ps(d1, _mm_set1_ps(kGreenFromC1)), _mm_mul_ps(d2, _mm_set1_ps(kGreenFromC2)));
  return {_mm_cvtps_epi32(_mm_add_ps(l, _mm_mul_ps(d1, _mm_set1_ps(kBlueFromC1)))),
          _mm_cvtps_epi32(_mm_sub_ps(l, greenOff)),
          _mm_cvtps_epi32(_mm_add_ps(l, _mm_mul_ps(d2, _mm_set1_ps(kRedFromC2))))};
}

// Sixteen pixels as four registers of B, G, R, 0 words; the saturating packs clip to 0..255.
struct Block {
  __m128i pixels[4];
};

inline Block convertBlock(const uint8_t* y, const int16_t* c1, const int16_t* c2) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i luma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
  const __m128i luma16[2] = {_mm_unpacklo_epi8(luma, zero), _mm_unpackhi_epi8(luma, zero)};
  __m128i blue16[2], green16[2], red16[2];
  for (int half = 0; half < 2; ++half) {
    const __m128i d1 = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c1 + 8 * half)),
                                     _mm_set1_epi16(kC1Neutral));
    const __m128i d2 = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c2 + 8 * half)),
                                     _mm_set1_epi16(kC2Neutral));
    const Channels low = convertFour(lowFloats(luma16[half]), lowFloats(d1), lowFloats(d2));
    const Channels high = convertFour(highFloats(luma16[half]), highFloats(d1), highFloats(d2));
    blue16[half] = _mm_packs_epi32(low.blue, high.blue);
    green16[half] = _mm_packs_epi32(low.green, high.green);
    red16[half] = _mm_packs_epi32(low.red, high.red);
  }
  const __m128i blue = _mm_packus_epi16(blue16[0], blue16[1]);
  const __m128i green = _mm_packus_epi16(green16[0], green16[1]);
  const __m128i red = _mm_packus_epi16(red16[0], red16[1]);
  const __m128i blueGreen[2] = {_mm_unpacklo_epi8(blue, green), _mm_unpackhi_epi8(blue, green)};
  const __m128i redZero[2] = {_mm_unpacklo_epi8(red, zero), _mm_unpackhi_epi8(red, zero)};
  return {{_mm_unpacklo_epi16(blueGreen[0], redZero[0]), _mm_unpackhi_epi16(blueGreen[0], redZero[0]),
           _mm_unpacklo_epi16(blueGreen[1], redZero[1]), _mm_unpackhi_epi16(blueGreen[1], redZero[1])}};
}

// Four B, G, R, 0 words as twelve B, G, R bytes at the bottom of the register.
inline __m128i dropSpareBytes(__m128i pixels) {
  // In each 64-bit half: the first pixel's three bytes, then the second's moved down one.
  const __m128i first = _mm_set_epi32(0, 0x00FFFFFF, 0, 0x00FFFFFF);
  const __m128i second = _mm_set_epi32(0x0000FFFF, static_cast<int>(0xFF000000), 0x0000FFFF,
                                       static_cast<int>(0xFF000000));
  const __m128i halves = _mm_or_si128(_mm_and_si128(pixels, first),
                                      _mm_and_si128(_mm_srli_epi64(pixels, 8), second));
  // Then the upper half's six bytes moved down next to the lower half's.
  const __m128i lower = _mm_set_epi32(0, 0, 0x0000FFFF, -1);
  const __m128i upper = _mm_set_epi32(0, -1, static_cast<int>(0xFFFF0000), 0);
  return _mm_or_si128(_mm_and_si128(halves, lower), _mm_and_si128(_mm_srli_si128(halves, 2), upper));
}

// 48 bytes of sixteen adjacent pixels, lowest address first. Each 16-byte store's spare
// bytes are overwritten by the next; the last writes exactly its twelve.
inline void storeAdjacent(const __m128i (&pixels)[4], uint8_t* at) {
  for (int i = 0; i < 3; ++i)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 12 * i), dropSpareBytes(pixels[i]));
  const __m128i last = dropSpareBytes(pixels[3]);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(at + 36), last);
  const int32_t tail = _mm_cvtsi128_si32(_mm_srli_si128(last, 8));
  std::memcpy(at + 44, &tail, 4);
}

inline __m128i reversed(__m128i pixels) { return _mm_shuffle_epi32(pixels, _MM_SHUFFLE(0, 1, 2, 3)); }

}  // namespace

void toBgr(const uint8_t* y, const int16_t* c1, const int16_t* c2, uint32_t count, uint8_t* out,
           ptrdiff_t step) {
  for (uint32_t first = 0; first < count; first += kBlock) {
    const Block block = convertBlock(y + first, c1 + first, c2 + first);
    // Offsets from out alone, so a negative step never forms a pointer before the buffer.
    const auto at = [&](uint32_t i) { return out + static_cast<ptrdiff_t>(first + i) * step; };
    if (step == 3) {
      storeAdjacent(block.pixels, at(0));
    } else if (step == -3) {
      // The block's last pixel has the lowest address.
      const __m128i backwards[4] = {reversed(block.pixels[3]), reversed(block.pixels[2]),
                                    reversed(block.pixels[1]), reversed(block.pixels[0])};
      storeAdjacent(backwards, at(kBlock - 1));
    } else {
      uint32_t words[kBlock];
      for (int i = 0; i < 4; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(words) + i, block.pixels[i]);
      for (uint32_t i = 0; i < kBlock; ++i) std::memcpy(at(i), &words[i], 3);
    }
  }
}

}  // namespace pcd::colour
