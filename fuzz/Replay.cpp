// Runs the fuzz target once on each file named, or on each file in each folder named, with
// no fuzzing engine: the corpus and every crasher the fuzzer ever found become an ordinary
// test. A broken promise aborts; a path that cannot be read fails.
#include <cstdio>

#include "ReplayInputs.h"
#include "Target.h"

int main(int argc, char** argv) {
  size_t replayed = 0;
  if (!pcd::fuzz::replayInputs(argc, argv, replayed, pcd::fuzz::runImagePac)) return 1;
  const pcd::fuzz::Tally& tally = pcd::fuzz::tally();
  std::printf("replayed %zu inputs: %llu presented 4Base, %llu 16Base, %llu ran the damaged-row check, %llu read "
              "16-bit words, %llu opened as an overview\n",
              replayed, static_cast<unsigned long long>(tally.fourBase),
              static_cast<unsigned long long>(tally.sixteenBase), static_cast<unsigned long long>(tally.damageChecks),
              static_cast<unsigned long long>(tally.words), static_cast<unsigned long long>(tally.overviews));
  return 0;
}
