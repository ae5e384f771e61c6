// libFuzzer entry point of the decoder core's fuzz target. With PCD_FUZZ_TALLY set, each
// fuzzing process keeps its tally (Target.h) in the file named by it and its process id,
// rewritten every few thousand inputs and at exit, for scripts/fuzz to add up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "TallyFile.h"
#include "Target.h"

namespace {

void writeTally() {
  const pcd::fuzz::Tally& t = pcd::fuzz::tally();
  pcd::fuzz::writeTallyFile({t.executions, t.fourBase, t.sixteenBase, t.damageChecks, t.words, t.overviews,
                             t.converted[0], t.converted[1], t.converted[2], t.converted[3], t.exposed});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit(writeTally);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pcd::fuzz::runImagePac(data, size);
  if (pcd::fuzz::tally().executions % 4096 == 0) writeTally();
  return 0;
}
