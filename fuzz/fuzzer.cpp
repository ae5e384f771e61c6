// libFuzzer entry point of the decoder core's fuzz target. With PCD_FUZZ_TALLY set, each
// fuzzing process keeps its tally (target.h) in the file named by it and its process id,
// rewritten every few thousand inputs and at exit, for scripts/fuzz to add up.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "target.h"

namespace {

void writeTally() {
  static const char* base = std::getenv("PCD_FUZZ_TALLY");
  if (base == nullptr) return;
  const std::string path = std::string(base) + "." + std::to_string(getpid());
  FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) return;
  const pcd::fuzz::Tally& t = pcd::fuzz::tally();
  std::fprintf(out, "%llu %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu\n",
               static_cast<unsigned long long>(t.executions), static_cast<unsigned long long>(t.fourBase),
               static_cast<unsigned long long>(t.sixteenBase), static_cast<unsigned long long>(t.damageChecks),
               static_cast<unsigned long long>(t.words), static_cast<unsigned long long>(t.overviews),
               static_cast<unsigned long long>(t.converted[0]), static_cast<unsigned long long>(t.converted[1]),
               static_cast<unsigned long long>(t.converted[2]), static_cast<unsigned long long>(t.converted[3]),
               static_cast<unsigned long long>(t.exposed));
  std::fclose(out);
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
