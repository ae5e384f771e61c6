/*
 * Keeps released blocks for later requests of exactly the same size, up to kIdleLimit idle bytes
 * in total. acquire and release share the list and its byte count under one lock.
 */
#include "BufferPool.h"

#include <new>

BufferPool::~BufferPool() {
  for (const auto& block : idle_) delete[] block.first;
}

uint8_t* BufferPool::acquire(size_t bytes) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    for (auto block = idle_.begin(); block != idle_.end(); ++block) {
      if (block->second != bytes) continue;
      uint8_t* reused = block->first;
      idle_.erase(block);
      idleBytes_ -= bytes;
      return reused;
    }
  }
  // Allocated outside the lock; null when memory runs out.
  return new (std::nothrow) uint8_t[bytes];
}

void BufferPool::release(uint8_t* block, size_t bytes) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (idleBytes_ + bytes <= kIdleLimit) {
      idle_.emplace_back(block, bytes);
      idleBytes_ += bytes;
      return;
    }
  }
  delete[] block;
}
