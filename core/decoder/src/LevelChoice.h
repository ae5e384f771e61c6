// Which level a file offers when a coded one is asked for, and where that level's code
// tables and rows lie.
//
// The header places them: 4Base's rows end at its end sector V, 16Base's tables start at
// V + 12. A damaged header can be off, so V is held against where the 4Base stream ends:
// its end marker, a marker whose row number is 4Base's height, followed by no other marker
// within a row's reach (a row's codes at their longest). When V does not agree, or the
// 16Base tables do not parse there, the tables are looked for right after the sector that
// holds the end marker plus 12, as a reader that ignores V finds them. 16Base's rows run up
// to the end of the file, its end sector serving no reader. A level whose tables are whole
// is offered even where the file ends before its last rows: the rows that are there decode.
#pragma once

#include <cstdint>

#include "pcd/ByteSource.h"
#include "pcd/Error.h"
#include "pcd/LevelLoss.h"
#include "pcd/Info.h"
#include "pcd/Layout.h"
#include "pcd/Level.h"

namespace pcd {

// The sectors of the code tables, read once when the level is chosen and parsed again when
// it is decoded, and where the rows lie, in file bytes: 4Base's from sector 389 up to
// fourBaseRowsEnd, 16Base's from two sectors after its tables up to sixteenBaseRowsEnd.
struct CodedTables {
  uint8_t fourBase[layout::kSectorBytes];
  uint8_t sixteenBase[2 * layout::kSectorBytes];  // three tables, which may run into the second
  uint64_t fourBaseRowsEnd = 0;
  uint64_t sixteenBaseTables = 0;
  uint64_t sixteenBaseRowsEnd = 0;
};

// The level to present for `requested`: a raw level as asked, if the file holds it
// (Truncated if not); for a coded level the highest one at or below it that the attribute
// bits name and whose tables are whole and parse, else Base. missing says which coded level
// the header and the request allow but the file does not offer, and why.
Error chooseLevel(ByteSource& source, uint64_t fileSize, const PacInfo& info, Level requested, Level& chosen,
                  CodedTables& tables, MissingLevel& missing);

}  // namespace pcd
