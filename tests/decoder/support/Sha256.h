// SHA-256 of a byte string, as lowercase hex: reference planes are known by their digests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace testing_support {

class Sha256 {
 public:
  Sha256();
  void update(const void* data, size_t size);
  std::string hex();  // finishes the digest; update() may not follow

 private:
  void block(const uint8_t* p);
  uint32_t state_[8];
  uint8_t pending_[64];
  size_t pendingSize_ = 0;
  uint64_t total_ = 0;
};

}  // namespace testing_support
