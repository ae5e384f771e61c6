// Replays the decoder core's fuzz target on the files and folders named (replay_files.h). A
// broken promise aborts; a path that cannot be read fails.
#include <cstdio>

#include "replay_files.h"
#include "target.h"

int main(int argc, char** argv) {
  const long replayed = pcd::fuzz::replayFiles(argc - 1, argv + 1, pcd::fuzz::runImagePac);
  if (replayed < 0) return 1;
  const pcd::fuzz::Tally& tally = pcd::fuzz::tally();
  std::printf("replayed %ld inputs: %llu presented 4Base, %llu 16Base, %llu ran the damaged-row check, %llu read "
              "16-bit words, %llu opened as an overview\n",
              replayed, static_cast<unsigned long long>(tally.fourBase),
              static_cast<unsigned long long>(tally.sixteenBase), static_cast<unsigned long long>(tally.damageChecks),
              static_cast<unsigned long long>(tally.words), static_cast<unsigned long long>(tally.overviews));
  return 0;
}
