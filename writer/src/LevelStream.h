// The bitstream of a coded level: rows of residual codes, each after a marker and a header.
#pragma once

#include <cstdint>
#include <vector>

#include "CodeTable.h"

namespace pcd::writer {

// Signed residuals of one plane, row by row.
struct ResidualPlane {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<int8_t> values;

  const int8_t* row(uint32_t y) const { return values.data() + size_t{y} * width; }
};

// Plane codes of the row header.
enum class PlaneCode : uint8_t { Y = 0, C1 = 2, C2 = 3 };

// One plane's rows as its level stores them. Chroma rows are numbered in luma rows, twice
// their own number. Every residual must be codable in the table.
struct CodedPlane {
  PlaneCode plane;
  const ResidualPlane* residuals;
  const CodeTable* table;
};

// The level's stream: all rows of each plane in turn, from row 0 down, with no bits between
// them; then the end marker, whose header carries the row number `endRow`, and zeros to the
// end of its sector. The result is whole sectors, to be stored from the first byte of the
// level's data sector.
//
// With `endMargin` (4Base) the end marker starts at least 8 bytes before the end of its
// sector, so that it and its header lie in that sector even for readers that load a few bytes
// past it: if it would not, a row of zero residuals numbered 0 goes first (a reader adding
// the row again or overwriting it gets the same plane). One such row of 1536 codes of 1 to
// 16 bits, with its 40 bits of marker and header, moves the end marker by 552 to 15 400
// bits modulo a sector, always out of the last 64 bits; the first plane must be that wide.
std::vector<uint8_t> writeLevelStream(const std::vector<CodedPlane>& planes, uint32_t endRow, bool endMargin);

}  // namespace pcd::writer
