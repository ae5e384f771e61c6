// The transpose over the vector library, compiled for each of its targets (this file is
// included once per target by hwy/foreach_target.h): blocks of 16 x 16 bytes.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "Transpose.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>
#include <cstddef>

#include "Transpose.h"
#include "simd/Targets.h"

HWY_BEFORE_NAMESPACE();
namespace pcd {
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

// Sixteen rows of sixteen bytes, rows `from` apart, into sixteen columns, lines `to` apart:
// line c gets byte c of every row.
#if HWY_TARGET == HWY_SCALAR
// One lane holds no row: byte by byte.
void transpose16(const uint8_t* in, size_t from, uint8_t* out, size_t to) {
  for (size_t c = 0; c < 16; ++c)
    for (size_t r = 0; r < 16; ++r) out[c * to + r] = in[r * from + c];
}
#else
using D8 = hn::FixedTag<uint8_t, 16>;
using V8 = hn::Vec<D8>;

// Pairs of rows interleaved in units of T: the lower halves into the first eight, the upper
// into the last.
template <typename T>
void interleaveRound(const V8 (&r)[16], V8 (&t)[16]) {
  const D8 d;
  const hn::Repartition<T, D8> dt;
  for (int i = 0; i < 8; ++i) {
    const auto a = hn::BitCast(dt, r[2 * i]), b = hn::BitCast(dt, r[2 * i + 1]);
    t[i] = hn::BitCast(d, hn::InterleaveLower(dt, a, b));
    t[i + 8] = hn::BitCast(d, hn::InterleaveUpper(dt, a, b));
  }
}

void transpose16(const uint8_t* in, size_t from, uint8_t* out, size_t to) {
  const D8 d;
  V8 r[16], t[16];
  for (int i = 0; i < 16; ++i) r[i] = hn::LoadU(d, in + i * from);
  // Four rounds of interleaving, each doubling the width of the units that move together.
  interleaveRound<uint8_t>(r, t);
  interleaveRound<uint16_t>(t, r);
  interleaveRound<uint32_t>(r, t);
  interleaveRound<uint64_t>(t, r);
  // After the rounds r[k] holds column c, where k's bits are c's bits in reverse order.
  for (int c = 0; c < 16; ++c) {
    const int k = (c & 1) << 3 | (c & 2) << 1 | (c & 4) >> 1 | (c & 8) >> 3;
    hn::StoreU(r[k], d, out + c * to);
  }
}
#endif

}  // namespace

void gatherColumnsHere(const uint8_t* plane, uint32_t width, uint32_t height, uint32_t first, uint32_t count,
                       uint8_t* lines) {
  for (uint32_t y = 0; y < height; y += 16) {
    for (uint32_t x = 0; x < count; x += 16) {
      transpose16(plane + size_t{y} * width + first + x, width, lines + size_t{x} * height + y, height);
    }
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace pcd
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pcd {

HWY_EXPORT(gatherColumnsHere);

void gatherColumns(const uint8_t* plane, uint32_t width, uint32_t height, uint32_t first, uint32_t count,
                   uint8_t* lines) {
  static const auto chosen = PCD_SIMD_CHOSEN(gatherColumnsHere);
  chosen(plane, width, height, first, count, lines);
}

}  // namespace pcd
#endif  // HWY_ONCE
