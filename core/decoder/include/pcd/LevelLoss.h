// What an open image could not present of the coded levels it was asked for.
#pragma once

#include <cstdint>

#include "pcd/Level.h"

namespace pcd {

// Why a coded level that the header says the file holds, and that was asked for, is not
// presented.
enum class LevelLoss : uint8_t {
  None,
  TablesCut,      // the file ends before the level's code tables do
  TablesDamaged,  // its code tables do not parse
  RowsCut,        // the file ends before its rows begin
  RowsNotFound,   // 4Base: no end marker found, and the header's end sector leaves no rows
};

// The lowest such level, and why; LevelLoss::None when the file presents all it was asked for.
struct MissingLevel {
  Level level = Level::Base;
  LevelLoss loss = LevelLoss::None;
};

// Rows of each coded level that could not be decoded, in whole or in part.
struct DamagedRows {
  uint32_t fourBase = 0;
  uint32_t sixteenBase = 0;
};

}  // namespace pcd
