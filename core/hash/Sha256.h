// SHA-256 (FIPS 180-4) of a byte stream, as lowercase hex: the record of what each output was
// written from, the manifests and bags, and the tests' reference planes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hash {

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

}  // namespace hash
