#include "CodedFields.h"

namespace {

// Inside the IPI sector (sector 1): the attribute byte, then the two end sectors, 16 bits
// big-endian each.
constexpr size_t kAttribute = kSectorBytes + 1538;
constexpr size_t kFourBaseEnd = kSectorBytes + 1539;
constexpr size_t kSixteenBaseEnd = kSectorBytes + 1541;
constexpr uint64_t kBaseEnd = 786432;  // Base's last row pair ends sector 383

uint32_t bigEndian16(const std::vector<uint8_t>& bytes, size_t at) { return uint32_t{bytes[at]} << 8 | bytes[at + 1]; }

}  // namespace

CodedFields codedFields(const std::vector<uint8_t>& pac) {
  CodedFields fields;
  if (pac.size() < kSixteenBaseEnd + 2) return fields;
  fields.highest = (pac[kAttribute] >> 2) & 3;
  fields.fourBaseEnd = bigEndian16(pac, kFourBaseEnd);
  fields.sixteenBaseEnd = bigEndian16(pac, kSixteenBaseEnd);
  return fields;
}

std::optional<pcd::Level> allowedLevel(const CodedFields& fields, uint64_t length, pcd::Level requested) {
  if (length < kBaseEnd) return std::nullopt;
  const uint64_t v = fields.fourBaseEnd;
  // Each level's rows fill at least one sector, and the file reaches its end sector.
  const bool fourBase = fields.highest == 1 || fields.highest == 2;
  if (requested < pcd::Level::FourBase || !fourBase || v <= kFourBaseRowsSector || length < v * kSectorBytes)
    return pcd::Level::Base;
  const uint64_t end = fields.sixteenBaseEnd;
  if (requested < pcd::Level::SixteenBase || fields.highest != 2 || end <= v + kSixteenBaseRowsAfterV ||
      length < end * kSectorBytes)
    return pcd::Level::FourBase;
  return pcd::Level::SixteenBase;
}
