/*
 * Hands out byte blocks from the C++ heap through one shared object.
 */
#include "pcd/Memory.h"

#include <new>

namespace pcd {

namespace {

class HeapMemory final : public Memory {
 public:
  // Null on failure instead of an exception; the bytes are uninitialised.
  uint8_t* acquire(size_t bytes) override { return new (std::nothrow) uint8_t[bytes]; }
  void release(uint8_t* block, size_t) override { delete[] block; }
};

}  // namespace

Memory& heapMemory() {
  static HeapMemory heap;
  return heap;
}

}  // namespace pcd
