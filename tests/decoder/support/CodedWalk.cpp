/*
 * Reads code tables and coded rows strictly, stopping with a reason at the first departure from
 * the format instead of searching for the next marker. parseTable comes first and builds a lookup
 * from any 16-bit word to the entry whose code begins it. walkLevel uses those tables, ordered Y,
 * C1, C2, to decode residuals row after row until a row number at or above the height marks the
 * end.
 */
#include "CodedWalk.h"

namespace pcd::test {

namespace {

constexpr uint32_t kMarker = 0xFFFFFE;

class BitReader {
 public:
  BitReader(const uint8_t* bytes, size_t size) : bytes_(bytes), bits_(uint64_t{size} * 8) {}

  // The next `count` bits (at most 24), 0-bits past the end.
  uint32_t peek(unsigned count) const {
    const uint64_t first = position_ / 8;
    uint64_t window = 0;  // the 32 bits from the byte holding the next bit
    // Up to 7 bits of the first byte are already used, which leaves at least 25 of the 32, enough
    // for the 24 allowed. The final mask drops the used bits that the shift moved up.
    for (uint64_t i = first; i < first + 4; ++i) window = (window << 8) | (i < bits_ / 8 ? bytes_[i] : 0);
    return static_cast<uint32_t>((window << (position_ % 8)) >> (32 - count)) & ((1u << count) - 1);
  }
  void skip(unsigned count) { position_ += count; }
  uint64_t position() const { return position_; }
  bool has(unsigned count) const { return position_ + count <= bits_; }

 private:
  const uint8_t* bytes_;
  uint64_t bits_;
  uint64_t position_ = 0;
};

bool failWith(std::string& error, const std::string& reason) {
  error = reason;
  return false;
}

}  // namespace

bool parseTable(const uint8_t* at, size_t available, ParsedTable& table, std::string& error) {
  if (available < 1) return failWith(error, "no room for the entry count");
  // The count is stored less one: 0 means one entry and 255 means 256, a table of 1025 bytes.
  // Lengths are stored the same way.
  const size_t n = size_t{at[0]} + 1;
  table = ParsedTable{};
  table.bytes = 1 + 4 * n;
  if (table.bytes > available) return failWith(error, "table runs past its room");
  table.lookup.assign(1 << 16, -1);
  for (size_t k = 0; k < n; ++k) {
    const uint8_t* e = at + 1 + 4 * k;
    TableEntry entry{unsigned{e[0]} + 1, static_cast<uint16_t>(e[1] << 8 | e[2]), static_cast<int8_t>(e[3])};
    if (entry.length > 16) return failWith(error, "entry " + std::to_string(k) + " longer than 16 bits");
    // A code fills a slot for each value of the bits after it: a 3-bit code takes 1 << 13 = 8192
    // slots. Its unused low bits must be 0 for that block to start at the code.
    const uint32_t span = 1u << (16 - entry.length);
    if (entry.code & (span - 1)) return failWith(error, "entry " + std::to_string(k) + " has low bits set");
    for (uint32_t word = entry.code; word < entry.code + span; ++word) {
      // A slot already taken means that one code begins with another. Slots no code reaches stay
      // at -1.
      if (table.lookup[word] >= 0) return failWith(error, "entry " + std::to_string(k) + " is not prefix-free");
      table.lookup[word] = static_cast<int16_t>(k);
    }
    table.entries.push_back(entry);
  }
  return true;
}

bool walkLevel(const uint8_t* stream, size_t bytes, const std::vector<ParsedTable>& tables, uint32_t lumaWidth,
               uint32_t height, WalkedLevel& level, std::string& error) {
  BitReader bits(stream, bytes);
  level = WalkedLevel{};
  for (;;) {
    const uint64_t markerBit = bits.position();
    const std::string where = " at bit " + std::to_string(markerBit);
    // 24 marker bits and 16 header bits. A marker must follow directly on the previous row's last
    // code.
    if (!bits.has(40)) return failWith(error, "stream ends before the end marker" + where);
    if (bits.peek(24) != kMarker) return failWith(error, "no marker" + where);
    bits.skip(24);
    const uint32_t header = bits.peek(16);
    bits.skip(16);
    const uint8_t plane = static_cast<uint8_t>(header >> 14);
    const uint32_t number = (header >> 1) & 0x1FFF;
    // Checked before the plane, so an end marker may carry any plane code.
    if (number >= height) {
      level.endMarkerBit = markerBit;
      level.endRow = number;
      level.endBit = bits.position();
      return true;
    }
    const size_t table = plane == 0 ? 0 : plane - 1u;
    // Plane code 1 would otherwise select table 0, the luma table.
    if (plane == 1 || table >= tables.size()) return failWith(error, "plane code " + std::to_string(plane) + where);
    WalkedRow row{plane, number, markerBit, {}};
    const uint32_t samples = plane == 0 ? lumaWidth : lumaWidth / 2;
    for (uint32_t x = 0; x < samples; ++x) {
      const int16_t k = tables[table].lookup[bits.peek(16)];
      if (k < 0) return failWith(error, "unknown code in row " + std::to_string(number) + where);
      const TableEntry& entry = tables[table].entries[static_cast<size_t>(k)];
      // peek supplies zeros past the end, so a code can match on bits that are not there; this
      // check catches it.
      if (!bits.has(entry.length)) return failWith(error, "row " + std::to_string(number) + " cut short" + where);
      bits.skip(entry.length);
      row.residuals.push_back(entry.residual);
    }
    level.rows.push_back(std::move(row));
  }
}

}  // namespace pcd::test
