/*
 * Builds repeatable lists of one-byte changes to a pac; the original bytes are only read, and
 * applying a change is left to the caller. The two public functions describe the file as regions
 * made of bit spans, and mutate draws bits from those spans with a seeded generator. The raw
 * levels lie at fixed places, while the coded ones are located from the pac's own fields, table
 * lengths and row markers. Each list depends on the seed and on the order of regions and draws, so
 * reordering either gives different mutations.
 */
#include "Mutations.h"

#include "CodedFields.h"
#include "pcd/Layout.h"

namespace {

// The set must be the same on every run and every toolchain, so no <random> distributions.
class SplitMix64 {
 public:
  explicit SplitMix64(uint64_t seed) : state_(seed) {}
  // bound must not be zero, since it is the divisor; mutate skips regions without spans for this
  // reason.
  uint64_t below(uint64_t bound) { return next() % bound; }

 private:
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

using pcd::Level;

// Bits of the file, counted from the first byte's most significant bit.
struct BitSpan {
  uint64_t first;
  uint64_t bits;
};

// Half-open range: bytes(2, 4) starts at bit 16 and covers 16 bits, so byte 4 is left out.
BitSpan bytes(uint64_t begin, uint64_t end) { return {8 * begin, 8 * (end - begin)}; }

struct Region {
  const char* name;
  std::vector<BitSpan> spans;  // each as likely as the others
  uint32_t count;
  // Must hold at least one level, because mutate takes its index modulo the size.
  std::vector<Level> levels;  // taken in turn
  bool levelKept;
  Level lowestReached;
};

std::vector<Mutation> mutate(const std::vector<uint8_t>& original, const std::vector<Region>& regions, uint64_t seed) {
  SplitMix64 random(seed);
  std::vector<Mutation> mutations;
  for (const Region& region : regions) {
    // A region without spans, such as one where no row marker was found, adds nothing.
    for (uint32_t i = 0; i < region.count && !region.spans.empty(); ++i) {
      // The span is drawn before the bit, so a short span gets as many hits as a long one.
      const BitSpan& span = region.spans[random.below(region.spans.size())];
      const uint64_t bit = span.first + random.below(span.bits);
      const auto offset = static_cast<uint32_t>(bit / 8);
      const bool flip = random.below(2) == 0;
      // Bit 19 is in byte 2 at position 3, so a flip toggles mask 0x10. A flip always changes the
      // byte, while an overwrite can draw the value already there. Only an overwrite takes this
      // extra draw.
      const uint8_t value = flip ? static_cast<uint8_t>(original[offset] ^ (0x80u >> bit % 8))
                                 : static_cast<uint8_t>(random.below(256));
      mutations.push_back({std::string(region.name) + (flip ? " flip " : " overwrite ") + std::to_string(offset),
                           offset, value, region.levels[i % region.levels.size()], region.levelKept,
                           region.lowestReached});
    }
  }
  return mutations;
}

// Each row's marker and header, found the way a reader finds them: 23 one-bits and a zero,
// then 16 bits of header, on any bit boundary within the bytes begin..end.
std::vector<BitSpan> rowHeaders(const std::vector<uint8_t>& pac, uint64_t begin, uint64_t end) {
  constexpr uint64_t kMarkerBits = 24, kHeaderBits = 16;
  std::vector<BitSpan> headers;
  uint64_t ones = 0;
  for (uint64_t bit = 8 * begin; bit < 8 * end; ++bit) {
    if (pac[bit / 8] & (0x80u >> bit % 8)) {
      ++ones;
    } else if (ones >= kMarkerBits - 1) {
      // With ones at bits 100 to 122 and the zero at 123, the span starts at 100 and covers 40
      // bits, through 139. After a longer run of ones, only the last 23 count as marker.
      headers.push_back({bit + 1 - kMarkerBits, kMarkerBits + kHeaderBits});
      // Skips the header, so that its one-bits are not counted towards another marker.
      bit += kHeaderBits;
      ones = 0;
    } else {
      ones = 0;
    }
  }
  return headers;
}

// Bytes of the code tables back to back at `offset`: one byte N - 1, then N entries of 4.
uint64_t tablesEnd(const std::vector<uint8_t>& pac, uint64_t offset, int tables) {
  // A length byte of 2 means 3 entries, so that table takes 1 + 12 = 13 bytes and the next one
  // starts there.
  for (int t = 0; t < tables; ++t) offset += 1 + 4 * (uint64_t{pac[offset]} + 1);
  return offset;
}

}  // namespace

std::vector<Mutation> rawLevelMutations(const std::vector<uint8_t>& original) {
  using pcd::geometry;
  using pcd::layout::kIpiOffset;
  const auto samples = [](Level level) { return bytes(geometry(level).offset, geometry(level).end()); };
  const std::vector<Level> all = {Level::BaseOver16, Level::BaseOver4, Level::Base};
  const std::vector<Region> regions = {
      {"sector 0", {bytes(0, kIpiOffset)}, 100, all, false, Level::BaseOver16},
      {"IPI fields", {bytes(kIpiOffset, kIpiOffset + 78)}, 150, all, false, Level::BaseOver16},
      {"IPI", {bytes(kIpiOffset, 2 * kIpiOffset)}, 150, all, false, Level::BaseOver16},
      {"Base/16", {samples(Level::BaseOver16)}, 150, {Level::BaseOver16}, true, Level::BaseOver16},
      {"Base/4", {samples(Level::BaseOver4)}, 150, {Level::BaseOver4}, true, Level::BaseOver4},
      {"Base", {samples(Level::Base)}, 150, {Level::Base}, true, Level::Base},
  };
  std::vector<Mutation> mutations = mutate(original, regions, 0x5043445F495049u);
  const uint32_t attribute = kIpiOffset + pcd::layout::kIpiAttribute;
  // Appended after the seeded draws, which it leaves undisturbed. Each value is tried at one level
  // only: 4 goes with Base/4, as 4 % 3 is 1. The value the file already has is included.
  for (uint32_t value = 0; value < 256; ++value)
    mutations.push_back({"attribute " + std::to_string(value), attribute, static_cast<uint8_t>(value), all[value % 3],
                         false, Level::BaseOver16});
  return mutations;
}

std::vector<Mutation> codedLevelMutations(const std::vector<uint8_t>& original, CodedPart part) {
  const CodedFields fields = codedFields(original);
  const uint64_t fourBaseTable = uint64_t{kFourBaseTableSector} * kSectorBytes;
  const uint64_t fourBaseRows = uint64_t{kFourBaseRowsSector} * kSectorBytes;
  // The sector where 4Base ends is also the base from which the 16Base tables and rows are placed.
  const uint64_t v = uint64_t{fields.fourBaseEnd} * kSectorBytes;
  const uint64_t sixteenBaseTables = v + kSixteenBaseTablesAfterV * kSectorBytes;
  const uint64_t sixteenBaseRows = v + kSixteenBaseRowsAfterV * kSectorBytes;
  const uint64_t end = uint64_t{fields.sixteenBaseEnd} * kSectorBytes;
  const uint64_t levelFields = kSectorBytes + 1538;  // the attribute byte and the two end sectors
  // Damage to 4Base shows at both levels; damage to 16Base is read at 16Base mostly, and at
  // 4Base now and then, which it must not reach.
  const std::vector<Level> both = {Level::SixteenBase, Level::FourBase};
  // One mutation in four is read at 4Base, 37 of a region's 150.
  const std::vector<Level> mostly16 = {Level::SixteenBase, Level::SixteenBase, Level::SixteenBase, Level::FourBase};
  // Each part has its own seed, so changing one leaves the lists of the others as they were.
  switch (part) {
    case CodedPart::Tables:
      return mutate(original,
                    {{"4Base table", {bytes(fourBaseTable, tablesEnd(original, fourBaseTable, 1))}, 100, both, false,
                      Level::FourBase},
                     {"16Base tables", {bytes(sixteenBaseTables, tablesEnd(original, sixteenBaseTables, 3))}, 150,
                      mostly16, false, Level::SixteenBase}},
                    0x5441424C4553u);
    case CodedPart::RowHeaders:
      return mutate(original,
                    {{"4Base row header", rowHeaders(original, fourBaseRows, v), 120, both, true, Level::FourBase},
                     {"16Base row header", rowHeaders(original, sixteenBaseRows, end), 180, mostly16, true,
                      Level::SixteenBase}},
                    0x48454144455253u);
    case CodedPart::Rows:
      // One span covers the whole stretch of rows, so markers and headers can be hit here too.
      return mutate(original,
                    {{"4Base rows", {bytes(fourBaseRows, v)}, 100, both, true, Level::FourBase},
                     {"16Base rows", {bytes(sixteenBaseRows, end)}, 150, mostly16, true, Level::SixteenBase}},
                    0x524F5753u);
    case CodedPart::LevelFields:
      break;
  }
  return mutate(original,
                {{"IPI level fields", {bytes(levelFields, levelFields + 5)}, 200, both, false, Level::BaseOver16}},
                0x4649454C4453u);
}
