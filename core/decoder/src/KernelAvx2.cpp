// The AVX2 kernel: sixteen 16-bit lanes per register, and a byte shuffle that gathers each
// pixel's three bytes. This file alone is compiled with -mavx2; the kernel is used only on
// a processor that has AVX2 (RowPair.cpp).
#include <immintrin.h>

#include "Kernel.h"

namespace pcd {

namespace {

struct Avx2 {
  using Vector = __m256i;

  static constexpr uint32_t kWords = 16;
  static __m256i widen(const uint8_t* bytes) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
  }
  static __m256i load(const int16_t* words) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words));
  }
  static void store(int16_t* words, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(words), v); }
  static __m256i add16(__m256i a, __m256i b) { return _mm256_add_epi16(a, b); }
  static __m256i triple(__m256i v) { return _mm256_add_epi16(_mm256_slli_epi16(v, 1), v); }
  // The unpacks work within each 128-bit lane: low holds the first and third quarters of
  // the result, high the second and fourth.
  static void storeInterleaved(int16_t* out, __m256i even, __m256i odd) {
    const __m256i low = _mm256_unpacklo_epi16(even, odd), high = _mm256_unpackhi_epi16(even, odd);
    store(out, _mm256_permute2x128_si256(low, high, 0x20));
    store(out + 16, _mm256_permute2x128_si256(low, high, 0x31));
  }

  static __m256i madd(__m256i a, __m256i b) { return _mm256_madd_epi16(a, b); }
  static __m256i add(__m256i a, __m256i b) { return _mm256_add_epi32(a, b); }
  static __m256i shift(__m256i a) { return _mm256_srai_epi32(a, colour::kShift); }
  static __m256i broadcast(int32_t value) { return _mm256_set1_epi32(value); }

  static __m256i set16(int16_t value) { return _mm256_set1_epi16(value); }
  static __m256i sub16(__m256i a, __m256i b) { return _mm256_sub_epi16(a, b); }
  static __m256i min16(__m256i a, __m256i b) { return _mm256_min_epi16(a, b); }
  static __m256i max16(__m256i a, __m256i b) { return _mm256_max_epi16(a, b); }
  static __m256i mullo16(__m256i a, __m256i b) { return _mm256_mullo_epi16(a, b); }
  static __m256i mulhi16(__m256i a, __m256i b) { return _mm256_mulhi_epi16(a, b); }
  template <int bits>
  static __m256i shiftLeft16(__m256i a) { return _mm256_slli_epi16(a, bits); }
  template <int bits>
  static __m256i shiftRight16(__m256i a) { return _mm256_srai_epi16(a, bits); }
  static bool anyAbove16(__m256i v, int16_t limit) {
    return _mm256_movemask_epi8(_mm256_cmpgt_epi16(v, set16(limit))) != 0;
  }

  // Byte k of a 128-bit lane of gathered pixels: where its channel lies in the packed bytes,
  // or -1 for alpha and the spare bytes, which the shuffle zeroes.
  template <bool backwards, Channels channels>
  static constexpr char source(int k) {
    constexpr int count = hasAlpha(channels) ? 4 : 3;
    const int slot = k / count, channel = k % count;
    if (slot == 4 || channel == 3) return -1;
    const int pixel = backwards ? 3 - slot : slot;
    // Blue's bytes are 0-3, green's 4-7, red's 8-11.
    return static_cast<char>(4 * static_cast<int>(channelAt(channels, static_cast<uint32_t>(channel))) + pixel);
  }

  // In each 128-bit lane, four pixels' sums packed to words B B B B G G G G, R R R R R R R R
  // (blueGreen, redRed), and then to bytes, which clips them to 0..255, read B0..3 G0..3
  // R0..3 R0..3; the shuffle puts each pixel's bytes together in the channels' order at the
  // bottom, and an alpha channel is set opaque.
  template <bool backwards, Channels channels>
  static __m256i gather(__m256i blueGreen, __m256i redRed) {
    const __m256i bytes = _mm256_packus_epi16(blueGreen, redRed);
    constexpr auto at = source<backwards, channels>;
    const __m256i order = _mm256_setr_epi8(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9),
                                           at(10), at(11), at(12), at(13), at(14), at(15), at(0), at(1), at(2),
                                           at(3), at(4), at(5), at(6), at(7), at(8), at(9), at(10), at(11), at(12),
                                           at(13), at(14), at(15));
    const __m256i gathered = _mm256_shuffle_epi8(bytes, order);
    if (!hasAlpha(channels)) return gathered;
    return _mm256_or_si256(gathered, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
  }

  // Within each 128-bit lane again: the low unpacks hold pixels 0-3 and 8-11, the high ones
  // 4-7 and 12-15.
  template <typename Convert>
  static void convertHalves(const uint8_t* y, const int16_t* c1, const int16_t* c2, Convert convert,
                            ChannelLanes<Avx2>& low, ChannelLanes<Avx2>& high) {
    const __m256i luma16 = _mm256_slli_epi16(widen(y), 4);
    const __m256i chroma1 = load(c1), chroma2 = load(c2);
    low = convert(_mm256_unpacklo_epi16(luma16, chroma1), _mm256_unpacklo_epi16(luma16, chroma2));
    high = convert(_mm256_unpackhi_epi16(luma16, chroma1), _mm256_unpackhi_epi16(luma16, chroma2));
  }

  template <bool backwards, bool rollOff, Channels channels>
  static Groups block(const uint8_t* y, const int16_t* c1, const int16_t* c2, const MatrixVectors<Avx2>& matrix) {
    ChannelLanes<Avx2> low, high;
    convertHalves(y, c1, c2, [&](__m256i yc1, __m256i yc2) { return convertPairs<Avx2>(yc1, yc2, matrix); },
                  low, high);
    // Red of both halves in one vector, so that each value is rolled off once.
    __m256i words[3] = {_mm256_packs_epi32(low.blue, low.green), _mm256_packs_epi32(high.blue, high.green),
                        _mm256_packs_epi32(low.red, high.red)};
    if (rollOff) rollOffAny<Avx2>(words);
    const __m256i lowBytes = gather<backwards, channels>(words[0], _mm256_unpacklo_epi64(words[2], words[2]));
    const __m256i highBytes = gather<backwards, channels>(words[1], _mm256_unpackhi_epi64(words[2], words[2]));
    const __m128i quarters[4] = {_mm256_castsi256_si128(lowBytes), _mm256_castsi256_si128(highBytes),
                                 _mm256_extracti128_si256(lowBytes, 1), _mm256_extracti128_si256(highBytes, 1)};
    if (backwards) return {{quarters[3], quarters[2], quarters[1], quarters[0]}};
    return {{quarters[0], quarters[1], quarters[2], quarters[3]}};
  }

  // Pixels 0-3 with 8-11, and 4-7 with 12-15, which packWords puts in order.
  static constexpr uint32_t kParts = 2;
  static void sums(const uint8_t* y, const int16_t* c1, const int16_t* c2, const MatrixVectors<Avx2>& matrix,
                   ChannelLanes<Avx2> (&parts)[kParts]) {
    convertHalves(y, c1, c2, [&](__m256i yc1, __m256i yc2) { return sumPairs<Avx2>(yc1, yc2, matrix); }, parts[0],
                  parts[1]);
  }

  template <int bits>
  static __m256i shiftLeft32(__m256i a) { return _mm256_slli_epi32(a, bits); }
  template <int bits>
  static __m256i shiftRight32(__m256i a) { return _mm256_srai_epi32(a, bits); }
  static __m256i above32(__m256i a, __m256i b) { return _mm256_cmpgt_epi32(a, b); }
  static bool any(__m256i mask) { return _mm256_movemask_epi8(mask) != 0; }
  static __m256i select(__m256i mask, __m256i a, __m256i b) { return _mm256_blendv_epi8(b, a, mask); }
  // Within each 128-bit lane, as the halves' pixels lie: their order comes out whole.
  static __m256i packWords(__m256i low, __m256i high) { return _mm256_packus_epi32(low, high); }
  using Floats = __m256;
  static __m256 toFloats(__m256i a) { return _mm256_cvtepi32_ps(a); }
  static __m256i roundToInts(__m256 a) { return _mm256_cvtps_epi32(a); }
  static __m256 setF(float value) { return _mm256_set1_ps(value); }
  static __m256 addF(__m256 a, __m256 b) { return _mm256_add_ps(a, b); }
  static __m256 subF(__m256 a, __m256 b) { return _mm256_sub_ps(a, b); }
  static __m256 mulF(__m256 a, __m256 b) { return _mm256_mul_ps(a, b); }
  static __m256 minF(__m256 a, __m256 b) { return _mm256_min_ps(a, b); }
  static __m256 maxF(__m256 a, __m256 b) { return _mm256_max_ps(a, b); }
};

}  // namespace

const Kernel kAvx2Kernel = kernelFor<Avx2>("AVX2");

}  // namespace pcd
