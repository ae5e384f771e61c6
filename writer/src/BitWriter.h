// Bits into bytes, the first bit the top bit of each byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace pcd::writer {

class BitWriter {
 public:
  // The low `count` bits of `bits` (count <= 32), most significant first.
  void put(uint32_t bits, unsigned count) {
    pending_ = (pending_ << count) | (bits & ((uint64_t{1} << count) - 1));
    pendingBits_ += count;
    while (pendingBits_ >= 8) {
      pendingBits_ -= 8;
      bytes_.push_back(static_cast<uint8_t>(pending_ >> pendingBits_));
    }
  }

  uint64_t bitCount() const { return uint64_t{bytes_.size()} * 8 + pendingBits_; }

  // The bytes, the last one completed with 0-bits, then zeros up to a multiple of `block`.
  std::vector<uint8_t> finish(size_t block) {
    if (pendingBits_ > 0) put(0, 8 - pendingBits_);
    bytes_.resize((bytes_.size() + block - 1) / block * block, 0);
    return std::move(bytes_);
  }

 private:
  std::vector<uint8_t> bytes_;
  uint64_t pending_ = 0;  // the low pendingBits_ bits are not yet written
  unsigned pendingBits_ = 0;
};

}  // namespace pcd::writer
