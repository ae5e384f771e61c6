// libFuzzer entry point of the C library's fuzz target; its tally (CapiTarget.h) goes to
// scripts/fuzz as the decoder's does (TallyFile.h), every few thousand inputs and at exit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "CapiTarget.h"
#include "TallyFile.h"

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
