// libFuzzer entry point of the decoder core's fuzz target.
#include <cstddef>
#include <cstdint>

#include "target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pcd::fuzz::runImagePac(data, size);
  return 0;
}
