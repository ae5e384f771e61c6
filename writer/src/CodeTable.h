// The code tables of the coded levels: which residuals can be coded, and their code words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pcd::writer {

// How often each residual occurs, indexed by the residual as a two's-complement byte.
using Histogram = std::array<uint64_t, 256>;

// Entries at most in the one 4Base table, and in the three 16Base tables together: a reader
// that reads two spare 5-byte tables after the 4Base one, or rounds up from the end of the
// 16Base ones, must still start at the first data sector (1 + 4N bytes a table).
constexpr size_t kFourBaseEntries = 253;
constexpr size_t kSixteenBaseEntries = (3072 - 3) / 4;
constexpr unsigned kMaxCodeLength = 16;
// 16-bit words the code lengths leave unused: 16 at the top of the word space, where words
// start with twelve 1-bits, and room for the words that end in twelve (at most 1 + 3 + 7 + 15
// of 13 .. 16 bits, 49 16-bit words' room, below the top).
constexpr size_t kReservedWords = 16 + 64;

struct CodeEntry {
  int8_t residual;
  uint8_t length;  // 1 .. 16 bits
  uint16_t code;   // left-aligned: the top `length` bits, the rest zero
};

class CodeTable {
 public:
  // The codable residuals, each once; 0 always among them.
  const std::vector<CodeEntry>& entries() const { return entries_; }
  // The codable residual nearest to any residual (the one nearer zero on a tie).
  int8_t nearest(int8_t residual) const { return nearest_[static_cast<uint8_t>(residual)]; }
  // Code word of a codable residual, right-aligned in `length` bits.
  uint32_t bits(int8_t residual) const { return bits_[static_cast<uint8_t>(residual)]; }
  unsigned length(int8_t residual) const { return length_[static_cast<uint8_t>(residual)]; }

  size_t bytes() const { return 1 + 4 * entries_.size(); }
  // The table as the file holds it: N - 1, then per entry length - 1, the code big-endian,
  // the residual as a byte.
  void serialise(uint8_t* out) const;

 private:
  friend std::vector<CodeTable> buildCodeTables(const std::vector<Histogram>&, size_t);
  std::vector<CodeEntry> entries_;
  std::array<int8_t, 256> nearest_{};
  std::array<uint32_t, 256> bits_{};
  std::array<uint8_t, 256> length_{};
};

// Left-aligned code words for code lengths (1..16) that leave room for kReservedWords
// 16-bit words, in the order given: shortest first, each at the next free place, words that
// end in twelve 1-bits left out. So no word is all 1s or starts or ends with more than
// eleven 1-bits, and no row can hold 23 of them in a row.
std::vector<uint16_t> placeCodeWords(const std::vector<uint8_t>& lengths);

// One table per histogram, with `totalEntries` entries at most between them (at least one
// per table). When the residuals take more values than that, the rarest values are left out and
// counted with the nearest value kept, which is what the residual is then clipped to.
// The code is prefix-free, 1..16 bits a word, and cannot hold a false marker: no word is all
// 1-bits, and the longest run of 1s a word starts with plus the longest it ends with is at
// most 22, so no row holds 23 1-bits in a row.
std::vector<CodeTable> buildCodeTables(const std::vector<Histogram>& histograms, size_t totalEntries);

}  // namespace pcd::writer
