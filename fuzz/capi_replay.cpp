// Replays the C library's fuzz target on the files and folders named (replay_files.h).
#include <cstdio>

#include "capi_target.h"
#include "replay_files.h"

int main(int argc, char** argv) {
  const long replayed = pcd::fuzz::replayFiles(argc - 1, argv + 1, photocd::fuzz::runCApi);
  if (replayed < 0) return 1;
  std::printf("replayed %ld inputs through the C API\n", replayed);
  return 0;
}
