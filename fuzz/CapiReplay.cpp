// Replays the C library's fuzz target on the files and folders named (ReplayInputs.h).
#include <cstdio>

#include "CapiTarget.h"
#include "ReplayInputs.h"

int main(int argc, char** argv) {
  size_t replayed = 0;
  if (!pcd::fuzz::replayInputs(argc, argv, replayed, photocd::fuzz::runCApi)) return 1;
  const photocd::fuzz::CApiTally& tally = photocd::fuzz::capiTally();
  std::printf("replayed %zu inputs through the C API, %llu opened as disc images, %llu pictures of them read\n",
              replayed, static_cast<unsigned long long>(tally.discs), static_cast<unsigned long long>(tally.discPictures));
  return 0;
}
