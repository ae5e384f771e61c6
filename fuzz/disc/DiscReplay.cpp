// Runs the disc reader's fuzz target once on each file named, or on each file in each folder
// named, with no fuzzing engine: its corpus and crashers become an ordinary test.
#include <cstdio>

#include "../ReplayInputs.h"
#include "DiscTarget.h"

int main(int argc, char** argv) {
  size_t replayed = 0;
  if (!pcd::fuzz::replayInputs(argc, argv, replayed, disc::fuzz::runDiscImage)) return 1;
  const disc::fuzz::Tally& t = disc::fuzz::tally();
  std::printf("replayed %zu inputs: %llu opened as a disc with a tree, %llu sectors mended\n", replayed,
              static_cast<unsigned long long>(t.discs), static_cast<unsigned long long>(t.mended));
  return replayed > 0 ? 0 : 1;
}
