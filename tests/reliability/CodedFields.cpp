#include "CodedFields.h"

#include <algorithm>

namespace {

// Inside the IPI sector (sector 1): the attribute byte, then the two end sectors, 16 bits
// big-endian each.
constexpr size_t kAttribute = kSectorBytes + 1538;
constexpr size_t kFourBaseEnd = kSectorBytes + 1539;
constexpr size_t kSixteenBaseEnd = kSectorBytes + 1541;
constexpr uint64_t kBaseEnd = 786432;  // Base's last row pair ends sector 383

uint32_t bigEndian16(const std::vector<uint8_t>& bytes, size_t at) { return uint32_t{bytes[at]} << 8 | bytes[at + 1]; }

bool bitAt(const std::vector<uint8_t>& bytes, uint64_t bit) { return bytes[bit / 8] >> (7 - bit % 8) & 1; }

// Markers are 23 one-bits and a zero on any bit; the 13-bit row number follows two plane bits.
uint32_t afterFirstEndMarker(const std::vector<uint8_t>& pac) {
  uint64_t ones = 0;
  const uint64_t end = 8 * uint64_t{pac.size()};
  for (uint64_t bit = 8 * uint64_t{kFourBaseRowsSector} * kSectorBytes; bit + 16 < end; ++bit) {
    if (bitAt(pac, bit)) {
      ++ones;
      continue;
    }
    if (ones >= 23) {
      uint32_t row = 0;
      for (uint64_t b = bit + 3; b < bit + 16; ++b) row = row << 1 | bitAt(pac, b);
      if (row == 1024) return static_cast<uint32_t>((bit - 23) / 8 / kSectorBytes + 1);
    }
    ones = 0;
  }
  return 0;
}

}  // namespace

CodedFields codedFields(const std::vector<uint8_t>& pac) {
  CodedFields fields;
  if (pac.size() < kSixteenBaseEnd + 2) return fields;
  fields.highest = (pac[kAttribute] >> 2) & 3;
  fields.fourBaseEnd = bigEndian16(pac, kFourBaseEnd);
  fields.sixteenBaseEnd = bigEndian16(pac, kSixteenBaseEnd);
  fields.afterEndMarker = afterFirstEndMarker(pac);
  return fields;
}

std::optional<pcd::Level> allowedLevel(const CodedFields& fields, uint64_t length, pcd::Level requested) {
  if (length < kBaseEnd) return std::nullopt;
  const bool fourBase = fields.highest == 1 || fields.highest == 2;
  const bool placed = fields.fourBaseEnd > kFourBaseRowsSector || fields.afterEndMarker != 0;
  const uint64_t fourBaseRows = uint64_t{kFourBaseRowsSector} * kSectorBytes;
  if (requested < pcd::Level::FourBase || !fourBase || !placed || length <= fourBaseRows) return pcd::Level::Base;
  // The nearer of the two places the 16Base tables may be found.
  uint64_t v = fields.fourBaseEnd > kFourBaseRowsSector ? fields.fourBaseEnd : fields.afterEndMarker;
  if (fields.afterEndMarker != 0) v = std::min<uint64_t>(v, fields.afterEndMarker);
  const uint64_t sixteenBaseRows = (v + kSixteenBaseRowsAfterV) * kSectorBytes;
  if (requested < pcd::Level::SixteenBase || fields.highest != 2 || length <= sixteenBaseRows)
    return pcd::Level::FourBase;
  return pcd::Level::SixteenBase;
}
