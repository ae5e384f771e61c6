/*
 * Computes a SHA-256 digest over bytes that arrive in pieces of any size. update() tops up a
 * partial block kept in pending_, compresses whole blocks straight from the caller's memory and
 * keeps the tail; hex() pads by feeding update() and prints the state. Both compressions take and
 * leave state_ as the words a to h, so either gives the same digest. The padding stays in the
 * state, so hex() comes once, last.
 */
#include "Sha256.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace hash {

namespace {

constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

uint32_t rotr(uint32_t x, int n) { return x >> n | x << (32 - n); }

#if defined(__x86_64__) || defined(__i386__)
// The processor's SHA extensions (with SSSE3 and SSE4.1, which the code below also takes).
bool hasShaInstructions() {
  static const bool has = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSSE3) || !(c & bit_SSE4_1)) return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & (1u << 29)) != 0;
  }();
  return has;
}

// The compression of count blocks by the SHA extensions: the state as the instructions hold
// it (ABEF and CDGH), four rounds a step, each step's message words made from the four before.
__attribute__((target("sha,ssse3,sse4.1"))) void blocksWithShaInstructions(uint32_t* state, const uint8_t* p,
                                                                           size_t count) {
  // Message words are big-endian: bytes 00 01 02 03 load as 0x03020100, and this mask makes them
  // 0x00010203.
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
  __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
  // The low half of cdab holds a and b, the high half of efgh holds e and f; these are joined to
  // abef, and the halves left over to cdgh.
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
  for (; count > 0; --count, p += 64) {
    const __m128i abefBefore = abef, cdghBefore = cdgh;
    __m128i words[4];
    for (int step = 0; step < 16; ++step) {
      const __m128i& w = words[step % 4];
      if (step < 4) {
        words[step] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * step)), byteSwap);
      }
      const __m128i k = _mm_add_epi32(w, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRound + 4 * step)));
      // Each rnds2 does two rounds and returns the new ABEF, while the old ABEF serves as the new
      // CDGH; so the two variables swap roles here and are back in place after the second call.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, k);
      // The next step's words, from the partial sums msg1 left in their place, before this
      // step's msg1 overwrites the words before them.
      if (step >= 3 && step <= 14) {
        __m128i& next = words[(step + 1) % 4];
        next = _mm_sha256msg2_epu32(_mm_add_epi32(next, _mm_alignr_epi8(w, words[(step - 1) % 4], 4)), w);
      }
      // The instruction reads only the low two words of its last operand, so the shuffle brings
      // down those for the step's third and fourth rounds.
      abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(k, 0x0E));
      // Begins the words of step + 3 in the place of the oldest ones; step 12 begins those of step
      // 15, the last.
      if (step >= 1 && step <= 12) words[(step - 1) % 4] = _mm_sha256msg1_epu32(words[(step - 1) % 4], w);
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}
#endif

}  // namespace

Sha256::Sha256(bool instructions)
    : state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19}, instructions_(instructions) {}

void Sha256::block(const uint8_t* p) { blocks(p, 1); }

void Sha256::blocks(const uint8_t* p, size_t count) {
#if defined(__x86_64__) || defined(__i386__)
  if (instructions_ && hasShaInstructions()) return blocksWithShaInstructions(state_, p, count);
#endif
  for (; count > 0; --count, p += 64) {
    uint32_t w[64];
    // The top byte is widened before its shift: as an int, 0x80 << 24 would overflow.
    for (int i = 0; i < 16; ++i) w[i] = uint32_t{p[4 * i]} << 24 | p[4 * i + 1] << 16 | p[4 * i + 2] << 8 | p[4 * i + 3];
    for (int i = 16; i < 64; ++i) {
      const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
    for (int i = 0; i < 64; ++i) {
      const uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
      const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      // The order matters: each variable is copied to its neighbour before it is overwritten, and
      // e takes d + t1 before d becomes c.
      h = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    const uint32_t next[8] = {a, b, c, d, e, f, g, h};
    for (int i = 0; i < 8; ++i) state_[i] += next[i];
  }
}

void Sha256::update(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  total_ += size;
  if (pendingSize_ > 0) {
    const size_t take = std::min(size, sizeof pending_ - pendingSize_);
    std::memcpy(pending_ + pendingSize_, p, take);
    pendingSize_ += take, p += take, size -= take;
    // Still short of 64 bytes: going on would reset pendingSize_ and lose them. With 60 pending
    // and 10 arriving, 4 complete the block and 6 are kept below.
    if (pendingSize_ < sizeof pending_) return;
    block(pending_);
    pendingSize_ = 0;
  }
  // Whole blocks straight from the caller's bytes.
  blocks(p, size / 64);
  p += size / 64 * 64, size %= 64;
  std::memcpy(pending_, p, size);
  pendingSize_ = size;
}

std::string Sha256::hex() {
  // Taken before the padding, which update() also adds to total_.
  const uint64_t bits = total_ * 8;
  const uint8_t one = 0x80, zero = 0;
  // A 3-byte message becomes 4 bytes with this one, 56 after 52 zeros and 64 with the length.
  // After 60 bytes the zeros first finish that block, then run to 56 in another.
  update(&one, 1);
  while (pendingSize_ != 56) update(&zero, 1);
  uint8_t length[8];
  for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
  update(length, 8);
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const uint32_t word : state_) {
    for (int shift = 28; shift >= 0; shift -= 4) out += kDigits[word >> shift & 0xF];
  }
  return out;
}

}  // namespace hash
