/*
 * Chooses which residuals of each plane get a code word and assigns the words. Each histogram
 * first keeps the values that occur, plus 0; the rarest are then dropped across all tables until
 * the total fits. The code lengths are computed from the remaining counts, the entries are sorted
 * by length, and words are placed in that order. The sort has to come before the placing, which
 * relies on lengths that do not decrease. The lookup of the nearest value is filled for all 256
 * bytes, those of bits and lengths just for the kept residuals.
 */
#include "CodeTable.h"

#include <algorithm>
#include <cassert>

#include "CodeLengths.h"

namespace pcd::writer {

namespace {

// Words start and end with at most 11 1-bits each. Left-aligned 16-bit words from kTop on
// start with 12 of them, as does the all-1s word of any length, so the words lie below kTop.
constexpr unsigned kRunLimit = 11;
constexpr uint32_t kWordSpace = 1u << kMaxCodeLength;
// 65536 - (65536 >> 12) = 65520, or 0xFFF0, which leaves the top 16 words unused.
constexpr uint32_t kTop = kWordSpace - (kWordSpace >> (kRunLimit + 1));
static_assert(kReservedWords >= kWordSpace - kTop + 49, "room for the top and the words left out");

int value(unsigned byte) { return static_cast<int8_t>(static_cast<uint8_t>(byte)); }
uint8_t byteOf(int residual) { return static_cast<uint8_t>(static_cast<int8_t>(residual)); }

// The kept residual nearest to `residual`, the one nearer zero on a tie; 0 is always kept.
int nearestKept(const std::array<bool, 256>& kept, int residual) {
  // The search ends at the latest when towardZero reaches 0, so kept[0] must be true. That side
  // needs no range check, while `away` can leave the range of a byte. For 5 with 3 and 7 kept,
  // distance 2 finds both and 3 is returned.
  for (int distance = 0;; ++distance) {
    const int towardZero = residual > 0 ? residual - distance : residual + distance;
    const int away = residual > 0 ? residual + distance : residual - distance;
    if (kept[byteOf(towardZero)]) return towardZero;
    if (away >= -128 && away <= 127 && kept[byteOf(away)]) return away;
  }
}

// `size` equals the number of true flags in `kept`, so the two must change together.
struct Selection {
  Histogram counts{};  // the counts of left-out residuals moved to their nearest kept one
  std::array<bool, 256> kept{};
  size_t size = 0;
};

Selection select(const Histogram& histogram) {
  Selection s;
  s.counts = histogram;
  for (unsigned b = 0; b < 256; ++b) s.kept[b] = histogram[b] > 0 || b == 0;
  s.size = static_cast<size_t>(std::count(s.kept.begin(), s.kept.end(), true));
  return s;
}

// Leaves out the rarest residual of all tables, other than 0, until the entries fit.
void restrict(std::vector<Selection>& selections, size_t totalEntries) {
  size_t total = 0;
  for (const Selection& s : selections) total += s.size;
  // The 0 of each table cannot be dropped, so totalEntries must be at least the number of tables.
  for (; total > totalEntries; --total) {
    Selection* from = nullptr;
    unsigned rarest = 0;
    for (Selection& s : selections) {
      for (unsigned b = 1; b < 256; ++b) {
        // On equal counts the first table wins, and within it the lowest byte value, which keeps
        // the result deterministic.
        if (s.kept[b] && (from == nullptr || s.counts[b] < from->counts[rarest])) {
          from = &s;
          rarest = b;
        }
      }
    }
    from->kept[rarest] = false;
    --from->size;
    // The flag is already cleared here, or the search would return the dropped value itself. Its
    // count moves to the neighbour, so later rounds compare the updated counts: dropping a 4 seen
    // once beside a 3 seen five times leaves the 3 with six.
    from->counts[byteOf(nearestKept(from->kept, value(rarest)))] += from->counts[rarest];
    from->counts[rarest] = 0;
  }
}

unsigned trailingOnes(uint32_t word) { return static_cast<unsigned>(__builtin_ctz(~word)); }

}  // namespace

std::vector<uint16_t> placeCodeWords(const std::vector<uint8_t>& lengths) {
  std::vector<uint16_t> words;
  uint32_t position = 0;
  for (const uint8_t length : lengths) {
    // With lengths in ascending order, `position` is a multiple of 1 << shift, so the shift loses
    // no set bits. Lengths 1, 2, 3 give 0x0000, 0x8000, 0xC000, that is the words 0, 10 and 110.
    const unsigned shift = kMaxCodeLength - length;
    while (trailingOnes(position >> shift) > kRunLimit) position += 1u << shift;
    words.push_back(static_cast<uint16_t>(position));
    position += 1u << shift;
  }
  assert(position <= kTop);
  return words;
}

std::vector<CodeTable> buildCodeTables(const std::vector<Histogram>& histograms, size_t totalEntries) {
  std::vector<Selection> selections;
  for (const Histogram& h : histograms) selections.push_back(select(h));
  restrict(selections, totalEntries);

  std::vector<CodeTable> tables(selections.size());
  for (size_t t = 0; t < selections.size(); ++t) {
    const Selection& s = selections[t];
    CodeTable& table = tables[t];
    std::vector<int> residuals;
    std::vector<uint64_t> weights;
    for (unsigned b = 0; b < 256; ++b) {
      table.nearest_[b] = static_cast<int8_t>(nearestKept(s.kept, value(b)));
      if (s.kept[b]) {
        residuals.push_back(value(b));
        // The weight of 0 may itself be zero when no such residual occurs; it still gets a code
        // word.
        weights.push_back(s.counts[b]);
      }
    }
    const std::vector<uint8_t> lengths = limitedCodeLengths(weights, kMaxCodeLength, kReservedWords);
    for (size_t i = 0; i < residuals.size(); ++i) {
      table.entries_.push_back({static_cast<int8_t>(residuals[i]), lengths[i], 0});
    }
    // Stable, so entries of equal length stay in byte order: 0 to 127, then -128 to -1.
    std::stable_sort(table.entries_.begin(), table.entries_.end(),
                     [](const CodeEntry& a, const CodeEntry& b) { return a.length < b.length; });
    std::vector<uint8_t> sorted;
    for (const CodeEntry& entry : table.entries_) sorted.push_back(entry.length);
    const std::vector<uint16_t> words = placeCodeWords(sorted);
    for (size_t i = 0; i < words.size(); ++i) {
      CodeEntry& entry = table.entries_[i];
      entry.code = words[i];
      const uint8_t b = static_cast<uint8_t>(entry.residual);
      // Moved down to the low bits, as BitWriter::put takes them: 0xC000 with length 3 becomes 6.
      table.bits_[b] = uint32_t{entry.code} >> (kMaxCodeLength - entry.length);
      table.length_[b] = entry.length;
    }
  }
  return tables;
}

void CodeTable::serialise(uint8_t* out) const {
  // There is at least one entry, the 0, and at most 256, so N - 1 fits the byte.
  out[0] = static_cast<uint8_t>(entries_.size() - 1);
  for (size_t k = 0; k < entries_.size(); ++k) {
    uint8_t* entry = out + 1 + 4 * k;
    entry[0] = static_cast<uint8_t>(entries_[k].length - 1);
    entry[1] = static_cast<uint8_t>(entries_[k].code >> 8);
    entry[2] = static_cast<uint8_t>(entries_[k].code);
    entry[3] = static_cast<uint8_t>(entries_[k].residual);
  }
}

}  // namespace pcd::writer
