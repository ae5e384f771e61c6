// Where an open image takes its working memory: the level's stored bytes while it decodes,
// and the decoded pixels for as long as it stays open. heapMemory() is plain new and delete;
// a library that opens image after image can hand blocks on instead, and so spare the
// system the work of supplying fresh pages for every image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace pcd {

class Memory {
 public:
  virtual ~Memory() = default;
  virtual uint8_t* acquire(size_t bytes) = 0;  // null when none can be had
  virtual void release(uint8_t* block, size_t bytes) = 0;
};

Memory& heapMemory();

// A block of one Memory, given back when its owner goes.
class MemoryBlock {
 public:
  MemoryBlock() = default;
  MemoryBlock(Memory& memory, size_t bytes) : memory_(&memory), data_(memory.acquire(bytes)), bytes_(bytes) {}
  ~MemoryBlock() { reset(); }
  MemoryBlock(MemoryBlock&& other) noexcept { *this = std::move(other); }
  MemoryBlock& operator=(MemoryBlock&& other) noexcept {
    if (this != &other) {
      reset();
      std::swap(memory_, other.memory_);
      std::swap(data_, other.data_);
      std::swap(bytes_, other.bytes_);
    }
    return *this;
  }

  uint8_t* get() const { return data_; }
  explicit operator bool() const { return data_ != nullptr; }

  void reset() {
    if (data_) memory_->release(data_, bytes_);
    data_ = nullptr;
  }

 private:
  Memory* memory_ = nullptr;
  uint8_t* data_ = nullptr;
  size_t bytes_ = 0;
};

}  // namespace pcd
