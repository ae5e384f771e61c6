// A model of the coded levels 4Base and 16Base that the fuzz target checks the decoder
// against, written from the format's rules alone and kept apart from the decoder's code:
// - which level a file offers when a coded one is asked for: the attribute byte's highest
//   level (bits 2-3: 1 4Base, 2 16Base), then the code tables, whole within the file and
//   parsing: 4Base's one at sector 388, 16Base's three back to back within their two
//   sectors, every code 1..16 bits long (bits past its length ignored) and none a prefix of
//   another. 4Base's rows run from sector 389 to the sector after the one holding its end
//   marker (a header with row number 1024 and no other marker within the longest row's
//   reach after it), looked for in the sector before the header's V and else from sector
//   389 on; without one, to V where V is past 389; the file must go past sector 389.
//   16Base's tables are 12 sectors after that end, else after V; its rows follow the two
//   table sectors and run to the end of the file, which must go past their start. 16Base
//   is built on 4Base, so it is offered only with it; a level that fails leaves the one below.
// - how a level's rows parse: markers found bit by bit, each followed by its header; a row
//   number equal to the level's height ends the level once every row has a copy, or when
//   no other marker starts within the longest row's reach; plane code 01, a row number
//   beyond the height, an end marker passed over, and chroma at 4Base are skipped; a row's
//   codes run until the plane's count, a pattern that starts no code or the end of the
//   stream, and the next marker is looked for right after the last code; the last copy of
//   a row is the one that counts.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pcd/Level.h"

namespace pcd::fuzz {

// A code table as the length of the code each 16-bit pattern starts with (0: none).
using CodeLengths = std::vector<uint8_t>;

// One coded level's rows in the file and its tables: Y, then C1 and C2 where the level
// codes chroma.
struct CodedStream {
  Level level = Level::FourBase;
  uint64_t begin = 0, end = 0;  // file bytes
  std::vector<CodeLengths> tables;
};

struct OfferedLevel {
  Level level = Level::Base;
  CodedStream fourBase, sixteenBase;  // those of the levels offered
};

// The level a file that holds Base offers when `requested`, a coded level, is asked for.
OfferedLevel offeredLevel(const std::vector<uint8_t>& file, Level requested);

// One copy of a row in a parsed stream; positions in bits from the stream's start.
struct RowCopy {
  uint8_t plane;  // 0 Y, 1 C1, 2 C2
  uint32_t row;   // in the plane's own rows
  uint64_t codes;        // its first code bit, right after the header
  uint64_t examinedEnd;  // past the last bit that its residuals depend on
  bool whole;            // every sample's code decoded
};

struct ParsedStream {
  // False when the stream holds more headers than the level has rows, plus its end marker:
  // the model stops there, a decoder may stop at any bound beyond it.
  bool complete = false;
  std::vector<RowCopy> copies;  // in stream order
  // Per plane that carries residuals, per row: the index of its last copy, or -1.
  std::vector<std::vector<int32_t>> last;
  uint32_t damaged() const;  // rows whose last copy is missing or not whole
};

ParsedStream parseStream(const std::vector<uint8_t>& file, const CodedStream& stream);

// How many of the copy's codes end at or before stream bit `end`.
uint32_t codesBefore(const std::vector<uint8_t>& file, const CodedStream& stream, const RowCopy& copy, uint64_t end);

}  // namespace pcd::fuzz
