#pragma once
// Working memory for the library's images, handed on from each closed image to the next
// one of the same size. Fresh memory costs a page fault per 4 KiB on first touch, which for
// a Base image costs more than decoding it; a host that reads image after image pays it once.
#include <mutex>
#include <utility>
#include <vector>

#include "pcd/Memory.h"

class BufferPool final : public pcd::Memory {
 public:
  ~BufferPool() override;
  uint8_t* acquire(size_t bytes) override;
  void release(uint8_t* block, size_t bytes) override;

 private:
  // Idle memory kept: the blocks of one 16Base decode (its planes, 4Base's and Base's, about
  // 12.4 MiB) or many Base images' worth, so that a thread converting one image after
  // another finds its blocks again; more goes back to the system.
  static constexpr size_t kIdleLimit = 16u << 20;

  std::mutex lock_;
  std::vector<std::pair<uint8_t*, size_t>> idle_;
  size_t idleBytes_ = 0;
};
