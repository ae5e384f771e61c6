// SHA-256 (FIPS 180-4) of a byte stream, as lowercase hex: the record of what each output was
// written from, the manifests and bags, and the tests' reference planes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hash {

class Sha256 {
 public:
  // instructions: false keeps to the portable code where the processor has SHA instructions,
  // for the tests that compare the two.
  explicit Sha256(bool instructions = true);
  void update(const void* data, size_t size);
  std::string hex();  // finishes the digest; update() may not follow

 private:
  void block(const uint8_t* p);
  // Whole 64-byte blocks, by the processor's SHA instructions where it has them.
  void blocks(const uint8_t* p, size_t count);
  uint32_t state_[8];
  uint8_t pending_[64];
  size_t pendingSize_ = 0;
  uint64_t total_ = 0;
  bool instructions_;
};

}  // namespace hash
