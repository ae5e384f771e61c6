#pragma once
#include <windows.h>

// Allocates a global memory block and locks it. Returns the address, with the block's
// handle in `handle`; on failure returns null with `handle` 0 and nothing left allocated.
inline void* allocateLocked(UINT flags, SIZE_T size, HGLOBAL& handle) {
  handle = GlobalAlloc(flags, size);
  if (!handle) return nullptr;
  void* address = GlobalLock(handle);
  if (!address) {
    GlobalFree(handle);
    handle = nullptr;
  }
  return address;
}
