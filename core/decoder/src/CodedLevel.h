// The reconstruction of the levels above Base, each level the one below enlarged by the x2
// interpolation plus its residuals (Huffman.h), from where chooseLevel found them.
#pragma once

#include <cstdint>

#include "LevelChoice.h"
#include "pcd/ByteSource.h"
#include "pcd/Error.h"
#include "pcd/LevelLoss.h"
#include "pcd/Level.h"
#include "pcd/Memory.h"
#include "Threads.h"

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

// Work units decodeCodedLevel reports to its meter.
uint64_t codedLevelUnits(Level level);

// Reconstructs a coded level that chooseLevel offered. Rows that cannot be decoded keep
// their prediction, in whole or from the first bad code on, and are counted in damaged, per
// level (this one and the one it is built on); only an I/O or memory failure fails.
// The rows are the same for any number of threads.
Error decodeCodedLevel(ByteSource& source, const CodedTables& tables, Level level, Memory& memory,
                       const Threads& threads, ProgressMeter& meter, Planes& out, DamagedRows& damaged);

}  // namespace pcd
