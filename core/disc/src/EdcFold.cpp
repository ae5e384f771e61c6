// The folded EDC over the vector library's carry-less multiplication, compiled for each of
// its targets (this file is included once per target by hwy/foreach_target.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "EdcFold.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "EdcFold.h"
#include "simd/Targets.h"

#ifndef PCD_EDC_FOLD_ONCE
#define PCD_EDC_FOLD_ONCE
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

// The constants that move a remainder X on by `bits`: X x^bits = L x^(bits+64) + H x^bits,
// as the lanes of a 128-bit vector, low first.
struct FoldBy {
  alignas(16) uint64_t lanes[2];
  explicit FoldBy(unsigned bits) : lanes{reflected64(powerModP(bits + 64)), reflected64(powerModP(bits))} {}
};

const FoldBy& by128() {
  static const FoldBy k(128);
  return k;
}
const FoldBy& by512() {
  static const FoldBy k(512);
  return k;
}

// Sixteen bytes loaded as two 64-bit lanes hold x^127 in bit 0 down to x^0 in bit 127 only
// where the lanes are little-endian.
constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

}  // namespace
}  // namespace disc
#endif  // PCD_EDC_FOLD_ONCE

HWY_BEFORE_NAMESPACE();
namespace disc {
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR
using D = hn::FixedTag<uint64_t, 2>;
using V = hn::Vec<D>;

// x moved on by the constants' distance, of the same residue.
V fold(V x, V k) {
  const D d;
  const V t = hn::Xor(hn::CLMulLower(x, k), hn::CLMulUpper(x, k));
  // The product of two 64-bit reflected factors is reflected over 127 bits: one bit up to
  // the 128 of the block.
  return hn::Or(hn::ShiftLeft<1>(t), hn::ShiftRight<63>(hn::ShiftLeftLanes<1>(d, t)));
}

V load(const uint8_t* at) { return hn::BitCast(D(), hn::LoadU(hn::Repartition<uint8_t, D>(), at)); }
#endif

}  // namespace

bool canFoldHere() { return HWY_TARGET != HWY_SCALAR && kLittleEndian; }

// X = L x^64 + H for the low half L and the high half H of 16 bytes loaded.
uint32_t foldedEdcHere(const uint8_t* data, size_t n) {
#if HWY_TARGET == HWY_SCALAR
  return edcBytewise(0, data, n);
#else
  const D d;
  const V k128 = hn::Load(d, by128().lanes), k512 = hn::Load(d, by512().lanes);
  size_t at = 0;
  V x;
  if (n >= 128) {
    // Four remainders, each over every fourth block, run side by side, then joined.
    V r[4] = {load(data), load(data + 16), load(data + 32), load(data + 48)};
    for (at = 64; at + 64 <= n; at += 64) {
      for (int i = 0; i < 4; ++i) r[i] = hn::Xor(fold(r[i], k512), load(data + at + 16 * i));
    }
    x = r[0];
    for (int i = 1; i < 4; ++i) x = hn::Xor(fold(x, k128), r[i]);
  } else {
    x = load(data);
    at = 16;
  }
  for (; at + 16 <= n; at += 16) x = hn::Xor(fold(x, k128), load(data + at));
  uint8_t remainder[16];
  hn::StoreU(hn::BitCast(hn::Repartition<uint8_t, D>(), x), hn::Repartition<uint8_t, D>(), remainder);
  return edcBytewise(edcBytewise(0, remainder, 16), data + at, n - at);
#endif
}

}  // namespace HWY_NAMESPACE
}  // namespace disc
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace disc {

HWY_EXPORT(canFoldHere);
HWY_EXPORT(foldedEdcHere);

bool hasFoldedEdc() {
  static const bool can = PCD_SIMD_CHOSEN(canFoldHere)();
  return can;
}

uint32_t foldedEdc(const uint8_t* data, size_t n) {
  static const auto chosen = PCD_SIMD_CHOSEN(foldedEdcHere);
  return chosen(data, n);
}

}  // namespace disc
#endif  // HWY_ONCE
