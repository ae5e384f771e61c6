/*
 * Routes one module's GlobalAlloc and GlobalFree calls through two static functions that count
 * allocations, record the blocks not yet freed and can make one chosen allocation fail. Those
 * functions reach their object through the single pointer watching, so only one instance can serve
 * at a time; one lock guards the counts and the set.
 */
#include "ModuleGlobalMemory.h"

namespace {

using GlobalAllocFunction = HGLOBAL(WINAPI*)(UINT, SIZE_T);
using GlobalFreeFunction = HGLOBAL(WINAPI*)(HGLOBAL);

}  // namespace

ModuleGlobalMemory* ModuleGlobalMemory::watching = nullptr;

ModuleGlobalMemory::ModuleGlobalMemory(HMODULE module)
    : alloc_(module, "KERNEL32.dll", "GlobalAlloc", reinterpret_cast<void*>(globalAlloc)),
      free_(module, "KERNEL32.dll", "GlobalFree", reinterpret_cast<void*>(globalFree)) {
  watching = this;
}

ModuleGlobalMemory::~ModuleGlobalMemory() { watching = nullptr; }

void ModuleGlobalMemory::failAllocation(long n) {
  std::lock_guard<std::mutex> guard(lock_);
  // Counted from now: after 5 allocations, n = 1 gives 6, which the next call's increment reaches.
  // 0 disarms, as the count is at least 1 when compared.
  failAt_ = n == 0 ? 0 : allocations_ + n;
  failed_ = false;
}

long ModuleGlobalMemory::allocations() const {
  std::lock_guard<std::mutex> guard(lock_);
  return allocations_;
}

bool ModuleGlobalMemory::failed() const {
  std::lock_guard<std::mutex> guard(lock_);
  return failed_;
}

size_t ModuleGlobalMemory::live() const {
  std::lock_guard<std::mutex> guard(lock_);
  return live_.size();
}

void ModuleGlobalMemory::freeHeader(const BITMAPINFOHEADER* header) {
  const HGLOBAL block = GlobalHandle(header);
  std::lock_guard<std::mutex> guard(lock_);
  // This call does not pass through globalFree, so the block must be erased here or live() would
  // keep counting it.
  if (GlobalFree(block) == nullptr) live_.erase(block);
}

HGLOBAL WINAPI ModuleGlobalMemory::globalAlloc(UINT flags, SIZE_T bytes) {
  ModuleGlobalMemory& self = *watching;
  std::lock_guard<std::mutex> guard(self.lock_);
  if (++self.allocations_ == self.failAt_) {
    self.failed_ = true;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const HGLOBAL block = reinterpret_cast<GlobalAllocFunction>(self.alloc_.original())(flags, bytes);
  if (block) self.live_.insert(block);
  return block;
}

HGLOBAL WINAPI ModuleGlobalMemory::globalFree(HGLOBAL block) {
  ModuleGlobalMemory& self = *watching;
  std::lock_guard<std::mutex> guard(self.lock_);
  const HGLOBAL result = reinterpret_cast<GlobalFreeFunction>(self.free_.original())(block);
  // GlobalFree returns null on success; a block it could not free stays counted.
  if (result == nullptr) self.live_.erase(block);
  return result;
}
