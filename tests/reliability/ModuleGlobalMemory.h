#pragma once
// The module's global memory, watched through its import address table: every GlobalAlloc
// and GlobalFree it makes goes through here, on to the functions the table held before, so
// a test can count the blocks it holds and make one chosen allocation fail. One watcher at
// a time; the table is restored on destruction.
#include <windows.h>

#include <mutex>
#include <set>

#include "ImportPatch.h"

class ModuleGlobalMemory {
 public:
  explicit ModuleGlobalMemory(HMODULE module);
  ~ModuleGlobalMemory();
  ModuleGlobalMemory(const ModuleGlobalMemory&) = delete;
  ModuleGlobalMemory& operator=(const ModuleGlobalMemory&) = delete;

  bool active() const { return alloc_.active() && free_.active(); }

  // The n-th GlobalAlloc from now (1 is the next) fails as if memory ran out; 0 none.
  void failAllocation(long n);
  long allocations() const;  // GlobalAlloc calls seen, the failed one included
  bool failed() const;       // the chosen allocation has been made to fail

  // Blocks the module allocated that neither it nor the host has freed.
  size_t live() const;
  // The host's side: frees a bitmap header the module handed over.
  void freeHeader(const BITMAPINFOHEADER* header);

 private:
  static HGLOBAL WINAPI globalAlloc(UINT flags, SIZE_T bytes);
  static HGLOBAL WINAPI globalFree(HGLOBAL block);

  static ModuleGlobalMemory* watching;
  mutable std::mutex lock_;
  std::set<HGLOBAL> live_;
  long allocations_ = 0;
  long failAt_ = 0;
  bool failed_ = false;
  ImportPatch alloc_;
  ImportPatch free_;
};
