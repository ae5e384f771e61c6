// A small reader of the coded levels for the writer's tests: the code tables as the file
// holds them, and a walk over a level's rows that expects them exactly as the writer lays
// them out (each marker on the bit after the row before), so that a gap or a stray bit shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pcd::test {

struct TableEntry {
  unsigned length;  // 1 .. 16 as stored; a larger or zero value fails the parse
  uint16_t code;    // left-aligned as stored
  int8_t residual;
};

struct ParsedTable {
  std::vector<TableEntry> entries;
  size_t bytes = 0;                // 1 + 4N
  std::vector<int16_t> lookup;     // entry index by the next 16 bits, -1 for none
};

// False with a reason if the table does not fit in `available` bytes, has a length outside
// 1..16, low bits set below a code, or two codes of which one is a prefix of the other.
bool parseTable(const uint8_t* at, size_t available, ParsedTable& table, std::string& error);

struct WalkedRow {
  uint8_t plane;        // 0 Y, 2 C1, 3 C2 (1 is refused)
  uint32_t number;      // as in the header: luma rows, so twice the row of a chroma plane
  uint64_t markerBit;   // where its marker starts, in bits from the start of the stream
  std::vector<int8_t> residuals;
};

struct WalkedLevel {
  std::vector<WalkedRow> rows;
  uint64_t endMarkerBit = 0;  // the end marker: the first header with a row number >= height
  uint32_t endRow = 0;
  uint64_t endBit = 0;        // just after the end marker's header
};

// Walks the stream from its first bit: marker, header, then one code per sample from the
// table of the header's plane (tables: Y, then C1 and C2 where the level has them) for
// lumaWidth samples (half that in a chroma plane), up to the end marker. False with a
// reason if anything else is found, or the stream ends first.
bool walkLevel(const uint8_t* stream, size_t bytes, const std::vector<ParsedTable>& tables, uint32_t lumaWidth,
               uint32_t height, WalkedLevel& level, std::string& error);

}  // namespace pcd::test
