#pragma once
// The IPI fields that place the coded levels, read straight from a pac's bytes, with where
// the 4Base stream's end marker is, and the level they and the file's length allow: the
// tests' own account of the format, to hold the decoder's choice against.
#include <cstdint>
#include <optional>
#include <vector>

#include "pcd/Level.h"

struct CodedFields {
  uint8_t highest = 0;  // attribute bits 2-3: 0 Base, 1 4Base, 2 16Base
  uint32_t fourBaseEnd = 0;  // V, the first sector after 4Base's rows
  uint32_t sixteenBaseEnd = 0;
  // The sector after the one in which the first 4Base end marker starts (a marker whose
  // header's row number is 1024); 0 when there is none.
  uint32_t afterEndMarker = 0;
};

CodedFields codedFields(const std::vector<uint8_t>& pac);

constexpr uint32_t kSectorBytes = 2048;
constexpr uint32_t kFourBaseTableSector = 388;
constexpr uint32_t kFourBaseRowsSector = 389;
constexpr uint32_t kSixteenBaseTablesAfterV = 12;
constexpr uint32_t kSixteenBaseRowsAfterV = 14;

// The highest level at or below `requested` (a coded one) that the fields and a file of
// `length` bytes allow, Base at least; none when the file ends before Base does. A coded
// level needs the file to go past the start of its rows: 4Base's at sector 389, placed by V
// or the end marker, 16Base's 14 sectors after either. Code tables are not looked at, so for
// a file whose tables are damaged this is an upper bound.
std::optional<pcd::Level> allowedLevel(const CodedFields& fields, uint64_t length, pcd::Level requested);
