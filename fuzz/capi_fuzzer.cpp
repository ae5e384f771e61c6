// libFuzzer entry point of the C library's fuzz target.
#include <cstddef>
#include <cstdint>

#include "capi_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  photocd::fuzz::runCApi(data, size);
  return 0;
}
