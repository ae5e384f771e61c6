// libFuzzer entry point of the C library's fuzz target; its tally (capi_target.h) goes to
// scripts/fuzz as the decoder's does (tally_file.h), every few thousand inputs and at exit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "capi_target.h"
#include "tally_file.h"

namespace {

void writeTally() {
  const photocd::fuzz::CApiTally& t = photocd::fuzz::capiTally();
  pcd::fuzz::writeTallyFile({t.executions, t.discs, t.discPictures});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit(writeTally);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  photocd::fuzz::runCApi(data, size);
  if (photocd::fuzz::capiTally().executions % 4096 == 0) writeTally();
  return 0;
}
