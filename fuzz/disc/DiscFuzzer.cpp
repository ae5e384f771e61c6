// libFuzzer entry point of the disc reader's fuzz target; its tally (DiscTarget.h) goes to
// scripts/fuzz as the decoder's does (TallyFile.h), every few thousand inputs and at exit.
#include <cstdlib>

#include "../TallyFile.h"
#include "DiscTarget.h"

namespace {

void writeTally() {
  const disc::fuzz::Tally& t = disc::fuzz::tally();
  pcd::fuzz::writeTallyFile({t.executions, t.discs, t.mended});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit(writeTally);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  disc::fuzz::runDiscImage(data, size);
  if (disc::fuzz::tally().executions % 4096 == 0) writeTally();
  return 0;
}
