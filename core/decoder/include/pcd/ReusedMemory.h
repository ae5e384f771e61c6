// Working memory kept from one picture to the next. The allocator maps every large block anew,
// and the kernel fills its pages on first touch: for a 16Base picture that is about half the
// time of the whole read. A block given back here stays, up to a limit, and is handed out
// again for a request of the same size, already in memory. Under AddressSanitizer an idle
// block is poisoned, so that a use after release is still reported; a block reaches as far
// as it was asked for, so a write past it is reported too. Any thread may acquire and
// release.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>

#include "pcd/Memory.h"

namespace pcd {

class ReusedMemory final : public Memory {
 public:
  // Past idleLimit bytes kept, the blocks idle the longest go back to the heap.
  explicit ReusedMemory(size_t idleLimit) : idleLimit_(idleLimit) {}
  ~ReusedMemory() override;
  uint8_t* acquire(size_t bytes) override;
  void release(uint8_t* block, size_t bytes) override;

 private:
  // Blocks kept at most; a picture's read takes a dozen.
  static constexpr size_t kSlots = 64;
  void evictOldest();  // under the mutex

  const size_t idleLimit_;
  std::mutex mutex_;
  std::pair<size_t, uint8_t*> idle_[kSlots];  // oldest first
  size_t idleCount_ = 0;
  size_t idleBytes_ = 0;
};

// The process's, for a library that reads picture after picture: every block of a 16Base
// read is kept, 20 MB or so.
ReusedMemory& pictureMemory();

}  // namespace pcd
