#include "disc/SectorCodes.h"

#include "EdcFold.h"

#include <array>
#include <cstring>

namespace disc {
namespace {

// Eight tables for slicing the CRC eight bytes at a time, where the processor cannot fold
// (EdcFold.h): one sector's EDC is on the path of every byte a picture takes from a raw
// image.
struct EdcTables {
  uint32_t t[8][256];
  EdcTables() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t v = i;
      for (int k = 0; k < 8; ++k) v = (v >> 1) ^ ((v & 1) ? 0xD8018001u : 0u);
      t[0][i] = v;
    }
    for (uint32_t i = 0; i < 256; ++i)
      for (int s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  }
};
const EdcTables& edcTables() {
  static const EdcTables tables;
  return tables;
}

// GF(2^8) with x^8 + x^4 + x^3 + x^2 + 1; alpha = 2.
struct Field {
  uint8_t exp[512];
  uint8_t log[256];
  Field() {
    uint32_t v = 1;
    for (int i = 0; i < 255; ++i) {
      exp[i] = exp[i + 255] = static_cast<uint8_t>(v);
      log[v] = static_cast<uint8_t>(i);
      v <<= 1;
      if (v & 0x100) v ^= 0x11D;
    }
    exp[510] = exp[511] = exp[0];
    log[0] = 0;  // never used: zero has no logarithm
  }
  uint8_t div(uint8_t a, uint8_t b) const { return a == 0 ? 0 : exp[log[a] + 255 - log[b]]; }
};
const Field& field() {
  static const Field f;
  return f;
}

// From byte 12 on, as words of two planes (even and odd bytes): P covers 1032 words (up to
// byte 2075) and Q those and P's 86 parity words. A code word of n elements: element i < n-2
// is the word at k * startStep + i * step (mod the words covered) of code word k, weighted
// alpha^(n-1-i); its two parity words follow all data, at parity + k and parity + words + k.
struct Code {
  size_t words;      // code words per plane
  size_t length;     // elements of a code word, parity included
  size_t startStep;  // word where code word k starts: k * startStep
  size_t step;       // words from one element to the next
  size_t covered;    // data words the code covers
};
constexpr Code kP{43, 26, 1, 43, 1032};
constexpr Code kQ{26, 45, 43, 44, 1118};

size_t offsetOf(const Code& code, size_t word, size_t plane, size_t element) {
  const size_t data = code.length - 2;
  const size_t index = element < data ? (word * code.startStep + element * code.step) % code.covered
                                      : code.covered + (element - data) * code.words + word;
  return index * 2 + plane;
}

uint8_t timesAlpha(uint8_t v) { return static_cast<uint8_t>((v << 1) ^ ((v & 0x80) ? 0x1D : 0)); }

// A = the sum of the first `count` elements, B = their sum weighted by alpha^(n-1-i), the
// weights of a whole code word: Horner's rule over alpha, with the powers the elements left
// out would add.
void sums(const uint8_t* covered, const Code& code, size_t word, size_t plane, size_t count, uint8_t& a,
          uint8_t& b) {
  a = b = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t v = covered[offsetOf(code, word, plane, i)];
    a ^= v;
    b = static_cast<uint8_t>(timesAlpha(b) ^ v);
  }
  for (size_t i = count; i < code.length; ++i) b = timesAlpha(b);
}

void encode(uint8_t* covered, const Code& code) {
  const Field& f = field();
  for (size_t word = 0; word < code.words; ++word) {
    for (size_t plane = 0; plane < 2; ++plane) {
      uint8_t a, b;
      sums(covered, code, word, plane, code.length - 2, a, b);
      // p0 * alpha + p1 = B and p0 + p1 = A.
      const uint8_t p0 = f.div(static_cast<uint8_t>(a ^ b), 3);
      covered[offsetOf(code, word, plane, code.length - 2)] = p0;
      covered[offsetOf(code, word, plane, code.length - 1)] = static_cast<uint8_t>(a ^ p0);
    }
  }
}

// Corrects one wrong element per code word where the syndromes place one. Returns how many
// bytes it changed; clean is false when a code word has errors it cannot place.
size_t correct(uint8_t* covered, const Code& code, bool& clean) {
  const Field& f = field();
  size_t changed = 0;
  for (size_t word = 0; word < code.words; ++word) {
    for (size_t plane = 0; plane < 2; ++plane) {
      uint8_t s0, s1;
      sums(covered, code, word, plane, code.length, s0, s1);
      if (s0 == 0 && s1 == 0) continue;
      if (s0 == 0 || s1 == 0) {
        clean = false;
        continue;
      }
      // One error of value s0 at the element whose weight is s1 / s0.
      const int weight = f.log[f.div(s1, s0)];
      if (weight >= static_cast<int>(code.length)) {
        clean = false;
        continue;
      }
      covered[offsetOf(code, word, plane, code.length - 1 - weight)] ^= s0;
      ++changed;
    }
  }
  return changed;
}

// Runs fn over the covered bytes, with a Mode 2 header taken as zero and restored after.
template <typename Fn>
void overCovered(uint8_t* sector, bool mode2, Fn fn) {
  uint8_t header[4];
  std::memcpy(header, sector + 12, 4);
  if (mode2) std::memset(sector + 12, 0, 4);
  fn(sector + 12);
  if (mode2) std::memcpy(sector + 12, header, 4);
}

}  // namespace

uint32_t edcBytewise(uint32_t crc, const uint8_t* data, size_t n) {
  const EdcTables& e = edcTables();
  while (n >= 8) {
    const uint32_t lo = crc ^ (uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
                               uint32_t{data[3]} << 24);
    crc = e.t[7][lo & 0xFF] ^ e.t[6][(lo >> 8) & 0xFF] ^ e.t[5][(lo >> 16) & 0xFF] ^ e.t[4][lo >> 24] ^
          e.t[3][data[4]] ^ e.t[2][data[5]] ^ e.t[1][data[6]] ^ e.t[0][data[7]];
    data += 8;
    n -= 8;
  }
  while (n-- > 0) crc = (crc >> 8) ^ e.t[0][(crc ^ *data++) & 0xFF];
  return crc;
}

uint32_t edc(const uint8_t* data, size_t n) {
  return n >= 32 && hasFoldedEdc() ? foldedEdc(data, n) : edcBytewise(0, data, n);
}

void writeParity(uint8_t* sector, bool mode2) {
  overCovered(sector, mode2, [](uint8_t* covered) {
    encode(covered, kP);
    encode(covered, kQ);
  });
}

bool correctByParity(uint8_t* sector, bool mode2) {
  bool clean = false;
  overCovered(sector, mode2, [&](uint8_t* covered) {
    // Each round mends what one code can and may leave the other able to mend the rest; a
    // sector that a few rounds leave wrong is lost.
    for (int round = 0; round < 4; ++round) {
      bool pClean = true, qClean = true;
      const size_t changed = correct(covered, kP, pClean) + correct(covered, kQ, qClean);
      if (changed == 0) {
        clean = pClean && qClean;
        return;
      }
    }
    bool pClean = true, qClean = true;
    clean = correct(covered, kP, pClean) == 0 && correct(covered, kQ, qClean) == 0 && pClean && qClean;
  });
  return clean;
}

}  // namespace disc
