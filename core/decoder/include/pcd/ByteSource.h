// Where the decoder gets file bytes from. The Windows library supplies Win32 file reads,
// tests and fuzzers supply memory. The decoder checks every range against size() before it
// asks for it, and asks for each range at most once per open image, but for the 4Base rows
// that open looks through to find where they end: the last sector the header gives them,
// and all of them in a file where they do not end there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pcd {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Length of the file in bytes; asked once, when an image is opened.
  virtual uint64_t size() const = 0;
  // Copies n bytes starting at offset into dst; false on an I/O error.
  virtual bool read(uint64_t offset, void* dst, size_t n) = 0;
};

// A file held in memory that the caller owns and keeps alive.
class MemorySource final : public ByteSource {
 public:
  MemorySource(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}

  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, void* dst, size_t n) override {
    if (offset > size_ || n > size_ - offset) return false;
    if (n != 0) std::memcpy(dst, data_ + offset, n);
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace pcd
