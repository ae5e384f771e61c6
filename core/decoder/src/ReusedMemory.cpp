/*
 * Keeps released blocks for reuse by later requests of exactly the same size, within a byte limit
 * and a slot count. idle_ is ordered oldest first: release() appends, acquire() searches from the
 * end, and both close or free slots under the mutex. Idle blocks are poisoned for
 * AddressSanitizer, so they are unpoisoned before reuse or deletion.
 */
#include "pcd/ReusedMemory.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define PCD_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PCD_ASAN 1
#endif
#endif
#ifdef PCD_ASAN
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, bytes) ((void)(address), (void)(bytes))
#define ASAN_UNPOISON_MEMORY_REGION(address, bytes) ((void)(address), (void)(bytes))
#endif

namespace pcd {

ReusedMemory::~ReusedMemory() {
  while (idleCount_ > 0) evictOldest();
}

void ReusedMemory::evictOldest() {
  const auto [bytes, block] = idle_[0];
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
  delete[] block;
  idleBytes_ -= bytes;
  std::move(idle_ + 1, idle_ + idleCount_, idle_);
  --idleCount_;
}

uint8_t* ReusedMemory::acquire(size_t bytes) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // The newest block of the size, which is likeliest still in the caches.
    for (size_t k = idleCount_; k-- > 0;) {
      if (idle_[k].first != bytes) continue;
      uint8_t* block = idle_[k].second;
      std::move(idle_ + k + 1, idle_ + idleCount_, idle_ + k);
      --idleCount_;
      idleBytes_ -= bytes;
      ASAN_UNPOISON_MEMORY_REGION(block, bytes);
      return block;
    }
  }
  return new (std::nothrow) uint8_t[bytes];
}

void ReusedMemory::release(uint8_t* block, size_t bytes) {
  // A block larger than the whole limit could never fit, so it is freed without evicting others.
  // Past this test the eviction loop always makes room.
  if (bytes > idleLimit_) {
    delete[] block;
    return;
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  while (idleCount_ > 0 && (idleBytes_ + bytes > idleLimit_ || idleCount_ == kSlots)) evictOldest();
  ASAN_POISON_MEMORY_REGION(block, bytes);
  idle_[idleCount_++] = {bytes, block};
  idleBytes_ += bytes;
}

ReusedMemory& pictureMemory() {
  static ReusedMemory memory(32u << 20);
  return memory;
}

}  // namespace pcd
