// The levels above Base: which of them a file offers, and their reconstruction, each level
// the one below enlarged by the x2 interpolation plus its residuals (huffman.h).
#pragma once

#include <cstdint>

#include "pcd/byte_source.h"
#include "pcd/error.h"
#include "pcd/info.h"
#include "pcd/layout.h"
#include "pcd/level.h"
#include "pcd/memory.h"

namespace pcd {

class ProgressMeter;

// One level's Y, C1 and C2 planes in stored (landscape) geometry, in one block: Y rows
// `width` bytes apart, chroma rows width / 2.
class Planes {
 public:
  bool allocate(Memory& memory, LevelSize size);
  void release() { *this = Planes(); }

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  uint8_t* y() const { return block_.get(); }
  uint8_t* c1() const { return y() + size_t{width_} * height_; }
  uint8_t* c2() const { return c1() + size_t{width_ / 2} * (height_ / 2); }

 private:
  MemoryBlock block_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
};

// The sectors of the code tables, read once when the level is chosen and parsed again when
// it is decoded.
struct CodedTables {
  uint8_t fourBase[layout::kSectorBytes];
  uint8_t sixteenBase[2 * layout::kSectorBytes];  // three tables, which may run into the second
};

// The level to present for `requested`: a raw level as asked, if the file holds it
// (Truncated if not); for a coded level the highest one at or below it whose attribute
// bits, end sectors and code tables pass every check, else Base.
Error chooseLevel(ByteSource& source, uint64_t fileSize, const ImageInfo& info, Level requested, Level& chosen,
                  CodedTables& tables);

// Work units decodeCodedLevel reports to its meter.
uint64_t codedLevelUnits(Level level);

// Reconstructs a coded level that chooseLevel offered. Rows that cannot be decoded keep
// their prediction, in whole or from the first bad code on, and are counted in damagedRows
// (over this level and the ones it is built on); only an I/O or memory failure fails.
Error decodeCodedLevel(ByteSource& source, const ImageInfo& info, const CodedTables& tables, Level level,
                       Memory& memory, ProgressMeter& meter, Planes& out, uint32_t& damagedRows);

}  // namespace pcd
