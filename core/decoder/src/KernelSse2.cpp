// The SSE2 kernel, for every x86 processor the library runs on: eight 16-bit lanes per
// register, and pixels of three channels compacted by masks and shifts.
#include "Kernel.h"

namespace pcd {

namespace {

// Four pixels of three channels and a spare byte as twelve bytes at the bottom of the
// register.
__m128i dropSpareBytes(__m128i pixels) {
  // In each 64-bit half: the first pixel's three bytes, then the second's moved down one.
  const __m128i first = _mm_set_epi32(0, 0x00FFFFFF, 0, 0x00FFFFFF);
  // After the 8-bit shift the second pixel's bytes lie at 3 to 5 of the half, which this mask
  // keeps. The first pixel's spare byte has moved to 2 and the second's to 6, and both are masked
  // away.
  const __m128i second = _mm_set_epi32(0x0000FFFF, static_cast<int>(0xFF000000), 0x0000FFFF,
                                       static_cast<int>(0xFF000000));
  const __m128i halves = _mm_or_si128(_mm_and_si128(pixels, first),
                                      _mm_and_si128(_mm_srli_epi64(pixels, 8), second));
  // Then the upper half's six bytes moved down next to the lower half's.
  const __m128i lower = _mm_set_epi32(0, 0, 0x0000FFFF, -1);
  // The upper half's bytes 8 to 13 land on 6 to 11 when moved down two, the range this mask keeps.
  // Bytes 12 to 15 end up zero, and storeGroups either overwrites them with the next group or
  // leaves them unwritten.
  const __m128i upper = _mm_set_epi32(0, -1, static_cast<int>(0xFFFF0000), 0);
  return _mm_or_si128(_mm_and_si128(halves, lower), _mm_and_si128(_mm_srli_si128(halves, 2), upper));
}

// Swaps whole 32-bit lanes, so it works only while each pixel still fills four bytes, before
// dropSpareBytes.
__m128i reversed(__m128i pixels) { return _mm_shuffle_epi32(pixels, _MM_SHUFFLE(0, 1, 2, 3)); }

// The operations Kernel.h's templates need, with no state of their own. Loads and stores are
// unaligned, so callers may pass any address. A block of sixteen pixels takes two registers of
// words, or four of 32-bit sums.
struct Sse2 {
  using Vector = __m128i;

  static constexpr uint32_t kWords = 8;
  static __m128i widen(const uint8_t* bytes) {
    // Reads exactly eight bytes; interleaving each with a zero above it gives its unsigned value
    // as a word.
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)), _mm_setzero_si128());
  }
  static __m128i load(const int16_t* words) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(words)); }
  static void store(int16_t* words, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(words), v); }
  static __m128i add16(__m128i a, __m128i b) { return _mm_add_epi16(a, b); }
  // A shift and an add stand in for a multiplication. Over both upsampling steps a sample of 255
  // grows to 765 + 255 = 1020, then 3060 + 1020 = 4080, which still fits a signed lane.
  static __m128i triple(__m128i v) { return _mm_add_epi16(_mm_slli_epi16(v, 1), v); }
  static void storeInterleaved(int16_t* out, __m128i even, __m128i odd) {
    store(out, _mm_unpacklo_epi16(even, odd));
    store(out + 8, _mm_unpackhi_epi16(even, odd));
  }

  static __m128i madd(__m128i a, __m128i b) { return _mm_madd_epi16(a, b); }
  static __m128i add(__m128i a, __m128i b) { return _mm_add_epi32(a, b); }
  // The shift rounds down, for negative sums too; the half code already added through the matrix
  // offsets makes that rounding to nearest.
  static __m128i shift(__m128i a) { return _mm_srai_epi32(a, colour::kShift); }
  static __m128i broadcast(int32_t value) { return _mm_set1_epi32(value); }

  static __m128i set16(int16_t value) { return _mm_set1_epi16(value); }
  static __m128i sub16(__m128i a, __m128i b) { return _mm_sub_epi16(a, b); }
  static __m128i min16(__m128i a, __m128i b) { return _mm_min_epi16(a, b); }
  static __m128i max16(__m128i a, __m128i b) { return _mm_max_epi16(a, b); }
  static __m128i mullo16(__m128i a, __m128i b) { return _mm_mullo_epi16(a, b); }
  static __m128i mulhi16(__m128i a, __m128i b) { return _mm_mulhi_epi16(a, b); }
  template <int bits>
  static __m128i shiftLeft16(__m128i a) { return _mm_slli_epi16(a, bits); }
  template <int bits>
  static __m128i shiftRight16(__m128i a) { return _mm_srai_epi16(a, bits); }
  // The comparison is signed and strict: a lane equal to the limit does not count.
  static bool anyAbove16(__m128i v, int16_t limit) {
    return _mm_movemask_epi8(_mm_cmpgt_epi16(v, set16(limit))) != 0;
  }

  // Per half of the block: the luma words and the chroma words of its eight pixels.
  struct Half {
    // Luma is held as 16 Y, at most 4080, to match the sixteenths in which widenRow leaves the
    // chroma.
    __m128i luma, chroma1, chroma2;
  };
  // Reads sixteen luma bytes and sixteen words of each chroma row, whatever remains of the row, so
  // the buffers must reach to the end of the last block.
  static void halves(const uint8_t* y, const int16_t* c1, const int16_t* c2, Half (&out)[2]) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i luma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
    out[0] = {_mm_slli_epi16(_mm_unpacklo_epi8(luma, zero), 4), load(c1), load(c2)};
    out[1] = {_mm_slli_epi16(_mm_unpackhi_epi8(luma, zero), 4), load(c1 + 8), load(c2 + 8)};
  }

  // Pixels 0-3, 4-7, 8-11 and 12-15.
  static constexpr uint32_t kParts = 4;
  static void sums(const uint8_t* y, const int16_t* c1, const int16_t* c2, const MatrixVectors<Sse2>& matrix,
                   ChannelLanes<Sse2> (&parts)[kParts]) {
    Half half[2];
    halves(y, c1, c2, half);
    for (int h = 0; h < 2; ++h) {
      // Luma must be the first operand: it becomes the low word of each pair, where pair() puts
      // the luma coefficient for madd. Part 2h takes the first four pixels of half h and part 2h +
      // 1 the rest, so lane 1 of part 2 is pixel 9.
      parts[2 * h] = sumPairs<Sse2>(_mm_unpacklo_epi16(half[h].luma, half[h].chroma1),
                                    _mm_unpacklo_epi16(half[h].luma, half[h].chroma2), matrix);
      parts[2 * h + 1] = sumPairs<Sse2>(_mm_unpackhi_epi16(half[h].luma, half[h].chroma1),
                                        _mm_unpackhi_epi16(half[h].luma, half[h].chroma2), matrix);
    }
  }

  template <int bits>
  static __m128i shiftLeft32(__m128i a) { return _mm_slli_epi32(a, bits); }
  template <int bits>
  static __m128i shiftRight32(__m128i a) { return _mm_srai_epi32(a, bits); }
  static __m128i above32(__m128i a, __m128i b) { return _mm_cmpgt_epi32(a, b); }
  static bool any(__m128i mask) { return _mm_movemask_epi8(mask) != 0; }
  // SSE2 has no blend instruction, so the bits are merged by hand. Each mask lane must be all ones
  // or all zeros, as above32 returns it.
  static __m128i select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
  }
  // Saturated to 0..65535 by the signed saturation of the values less 32768.
  static __m128i packWords(__m128i low, __m128i high) {
    // SSE2 packs 32-bit lanes with signed saturation only, hence the offset, which flipping the
    // top bit undoes. 70000 becomes 37232, saturates to 32767 and comes out as 65535; -5 ends as
    // 0, and 300 stays 300.
    const __m128i offset = _mm_set1_epi32(32768);
    return _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(low, offset), _mm_sub_epi32(high, offset)),
                         _mm_set1_epi16(static_cast<int16_t>(0x8000)));
  }
  using Floats = __m128;
  static __m128 toFloats(__m128i a) { return _mm_cvtepi32_ps(a); }
  // Rounds by the processor's current mode, by default to nearest with ties to even.
  static __m128i roundToInts(__m128 a) { return _mm_cvtps_epi32(a); }
  static __m128 setF(float value) { return _mm_set1_ps(value); }
  static __m128 addF(__m128 a, __m128 b) { return _mm_add_ps(a, b); }
  static __m128 subF(__m128 a, __m128 b) { return _mm_sub_ps(a, b); }
  static __m128 mulF(__m128 a, __m128 b) { return _mm_mul_ps(a, b); }
  static __m128 minF(__m128 a, __m128 b) { return _mm_min_ps(a, b); }
  static __m128 maxF(__m128 a, __m128 b) { return _mm_max_ps(a, b); }

  // Eight pixels per half: 32-bit sums, saturated to 16 bits, rolled off when asked, then
  // saturated to bytes, which clips them to 0..255; then each pixel's channels in a 32-bit
  // lane, the fourth byte alpha or spare, compacted to groups without alpha.
  template <bool backwards, bool rollOff, Channels channels>
  static Groups block(const uint8_t* y, const int16_t* c1, const int16_t* c2, const MatrixVectors<Sse2>& matrix) {
    const __m128i zero = _mm_setzero_si128();
    Half half[2];
    halves(y, c1, c2, half);
    __m128i words[6];  // blue, green, red of each half
    for (int h = 0; h < 2; ++h) {
      const ChannelLanes<Sse2> low = convertPairs<Sse2>(_mm_unpacklo_epi16(half[h].luma, half[h].chroma1),
                                                    _mm_unpacklo_epi16(half[h].luma, half[h].chroma2), matrix);
      const ChannelLanes<Sse2> high = convertPairs<Sse2>(_mm_unpackhi_epi16(half[h].luma, half[h].chroma1),
                                                     _mm_unpackhi_epi16(half[h].luma, half[h].chroma2), matrix);
      // Signed saturation keeps negative values and those above 255 as they are, so the roll-off
      // sees them before anything is clipped to a byte.
      words[3 * h] = _mm_packs_epi32(low.blue, high.blue);
      words[3 * h + 1] = _mm_packs_epi32(low.green, high.green);
      words[3 * h + 2] = _mm_packs_epi32(low.red, high.red);
    }
    // Changes the six vectors in place after a single test over all of them, so it must come
    // before they are copied and packed to bytes.
    if (rollOff) rollOffAny<Sse2>(words);
    const __m128i blue16[2] = {words[0], words[3]}, green16[2] = {words[1], words[4]},
                  red16[2] = {words[2], words[5]};
    const __m128i blue = _mm_packus_epi16(blue16[0], blue16[1]);
    const __m128i green = _mm_packus_epi16(green16[0], green16[1]);
    const __m128i red = _mm_packus_epi16(red16[0], red16[1]);
    // Green is second in every order, so swapping red and blue covers them all.
    const __m128i first = redFirst(channels) ? red : blue, third = redFirst(channels) ? blue : red;
    const __m128i fourth = hasAlpha(channels) ? _mm_set1_epi8(-1) : zero;
    const __m128i firstSecond[2] = {_mm_unpacklo_epi8(first, green), _mm_unpackhi_epi8(first, green)};
    const __m128i thirdFourth[2] = {_mm_unpacklo_epi8(third, fourth), _mm_unpackhi_epi8(third, fourth)};
    // Two rounds of interleaving, bytes and then words, leave pixels 4k to 4k + 3 in pixels[k].
    // Pixel 5, for example, is word 5 of firstSecond[0] and thirdFourth[0], and so lane 1 of
    // pixels[1].
    const __m128i pixels[4] = {
        _mm_unpacklo_epi16(firstSecond[0], thirdFourth[0]), _mm_unpackhi_epi16(firstSecond[0], thirdFourth[0]),
        _mm_unpacklo_epi16(firstSecond[1], thirdFourth[1]), _mm_unpackhi_epi16(firstSecond[1], thirdFourth[1])};
    const auto group = [](__m128i four) { return hasAlpha(channels) ? four : dropSpareBytes(four); };
    // convertBytes then passes the address of the block's last pixel, the lowest, so group 0 must
    // hold pixels 15, 14, 13, 12. Both the groups and the lanes within them are turned round, the
    // lanes before compaction.
    if (backwards)
      return {{group(reversed(pixels[3])), group(reversed(pixels[2])), group(reversed(pixels[1])),
               group(reversed(pixels[0]))}};
    return {{group(pixels[0]), group(pixels[1]), group(pixels[2]), group(pixels[3])}};
  }
};

}  // namespace

// Instantiates the templates for both depths and all four channel orders. The extern declaration
// in Kernel.h gives this const external linkage; without it the name would be local to this file.
const Kernel kSse2Kernel = kernelFor<Sse2>("SSE2");

}  // namespace pcd
