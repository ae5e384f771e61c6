#include "EdcFold.h"

#ifdef __EMSCRIPTEN__
// WebAssembly multiplies no carry-less: the bytewise CRC serves.
namespace disc {
bool hasFoldedEdc() { return false; }
uint32_t foldedEdc(const uint8_t* data, size_t n) { return edcBytewise(0, data, n); }
}  // namespace disc
#else

#include <emmintrin.h>
#include <wmmintrin.h>

namespace disc {
namespace {

// x^n mod P, P = x^32 + x^31 + x^16 + x^15 + x^4 + x^3 + x + 1 (the EDC's generator,
// (x^16 + x^15 + x^2 + 1)(x^16 + x^2 + x + 1)), bit d the coefficient of x^d.
uint32_t powerModP(unsigned n) {
  uint64_t v = 1;
  for (unsigned i = 0; i < n; ++i) {
    v <<= 1;
    if (v & (uint64_t{1} << 32)) v ^= 0x18001801BULL;
  }
  return static_cast<uint32_t>(v);
}

// A polynomial of degree < 32 as the bytes hold the message: reflected over 64 bits, bit k
// the coefficient of x^(63-k).
uint64_t reflected64(uint32_t poly) {
  uint64_t r = 0;
  for (int d = 0; d < 32; ++d)
    if (poly & (uint32_t{1} << d)) r |= uint64_t{1} << (63 - d);
  return r;
}

}  // namespace

bool hasFoldedEdc() {
  static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
  return has;
}

namespace {

// The constants that move a remainder X on by `bits`: X x^bits = L x^(bits+64) + H x^bits.
__m128i foldBy(unsigned bits) {
  return _mm_set_epi64x(static_cast<long long>(reflected64(powerModP(bits))),
                        static_cast<long long>(reflected64(powerModP(bits + 64))));
}

// x moved on by the constants' distance, of the same residue.
__m128i fold(__m128i x, __m128i k) {
  const __m128i t = _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
  // The product of two 64-bit reflected factors is reflected over 127 bits: one bit up to
  // the 128 of the block.
  return _mm_or_si128(_mm_slli_epi64(t, 1), _mm_srli_epi64(_mm_slli_si128(t, 8), 63));
}

__m128i load(const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

}  // namespace

uint32_t foldedEdc(const uint8_t* data, size_t n) {
  // 16 bytes loaded little-endian hold x^127 in bit 0 down to x^0 in bit 127: the low half
  // L and the high half H give X = L x^64 + H.
  static const __m128i by128 = foldBy(128), by512 = foldBy(512);
  size_t at = 0;
  __m128i x;
  if (n >= 128) {
    // Four remainders, each over every fourth block, run side by side, then joined.
    __m128i r[4] = {load(data), load(data + 16), load(data + 32), load(data + 48)};
    for (at = 64; at + 64 <= n; at += 64) {
      for (int i = 0; i < 4; ++i) r[i] = _mm_xor_si128(fold(r[i], by512), load(data + at + 16 * i));
    }
    x = r[0];
    for (int i = 1; i < 4; ++i) x = _mm_xor_si128(fold(x, by128), r[i]);
  } else {
    x = load(data);
    at = 16;
  }
  for (; at + 16 <= n; at += 16) x = _mm_xor_si128(fold(x, by128), load(data + at));
  alignas(16) uint8_t remainder[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(remainder), x);
  return edcBytewise(edcBytewise(0, remainder, 16), data + at, n - at);
}

}  // namespace disc
#endif
