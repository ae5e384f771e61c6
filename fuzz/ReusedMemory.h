// Working memory kept from one input to the next. The sanitizer's allocator maps every large
// block anew, and the kernel fills its pages on first touch: for a coded level, whose
// decoding and checks take a hundred megabytes, that was a quarter of the input's time.
// A block given back here stays, poisoned while idle so that a use after release is still
// reported, and is handed out again for a request of the same size; a block reaches as far
// as it was asked for, so a write past it is reported too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "pcd/Memory.h"

namespace pcd::fuzz {

class ReusedMemory final : public Memory {
 public:
  ~ReusedMemory() override;
  uint8_t* acquire(size_t bytes) override;
  void release(uint8_t* block, size_t bytes) override;

 private:
  // Enough for every block of a 16Base input and its checks; past it, the blocks idle the
  // longest go back to the heap.
  static constexpr size_t kIdleLimit = 128u << 20;

  std::vector<std::pair<size_t, uint8_t*>> idle_;  // oldest first
  size_t idleBytes_ = 0;
};

ReusedMemory& reusedMemory();

}  // namespace pcd::fuzz
