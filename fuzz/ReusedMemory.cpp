#include "ReusedMemory.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define PCD_FUZZ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PCD_FUZZ_ASAN 1
#endif
#endif
#ifdef PCD_FUZZ_ASAN
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, bytes) ((void)(address), (void)(bytes))
#define ASAN_UNPOISON_MEMORY_REGION(address, bytes) ((void)(address), (void)(bytes))
#endif

namespace pcd::fuzz {

ReusedMemory::~ReusedMemory() {
  for (const auto& [bytes, block] : idle_) {
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
    delete[] block;
  }
}

uint8_t* ReusedMemory::acquire(size_t bytes) {
  const auto found = std::find_if(idle_.rbegin(), idle_.rend(), [&](const auto& idle) { return idle.first == bytes; });
  if (found == idle_.rend()) return new (std::nothrow) uint8_t[bytes];
  uint8_t* block = found->second;
  idle_.erase(std::next(found).base());
  idleBytes_ -= bytes;
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
  return block;
}

void ReusedMemory::release(uint8_t* block, size_t bytes) {
  if (bytes > kIdleLimit) {
    delete[] block;
    return;
  }
  size_t evicted = 0;
  for (; idleBytes_ + bytes > kIdleLimit; ++evicted) {
    const auto [oldBytes, oldBlock] = idle_[evicted];
    ASAN_UNPOISON_MEMORY_REGION(oldBlock, oldBytes);
    delete[] oldBlock;
    idleBytes_ -= oldBytes;
  }
  idle_.erase(idle_.begin(), idle_.begin() + static_cast<ptrdiff_t>(evicted));
  ASAN_POISON_MEMORY_REGION(block, bytes);
  idle_.emplace_back(bytes, block);
  idleBytes_ += bytes;
}

ReusedMemory& reusedMemory() {
  static ReusedMemory memory;
  return memory;
}

}  // namespace pcd::fuzz
