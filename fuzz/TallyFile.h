// The fuzzing processes' tallies for scripts/fuzz to add up: with PCD_FUZZ_TALLY set, each
// process writes its counts as one line into the file named by it and its process id.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace pcd::fuzz {

inline void writeTallyFile(std::initializer_list<uint64_t> counts) {
  static const char* base = std::getenv("PCD_FUZZ_TALLY");
  if (base == nullptr) return;
  const std::string path = std::string(base) + "." + std::to_string(getpid());
  FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) return;
  const char* separator = "";
  for (const uint64_t count : counts) {
    std::fprintf(out, "%s%llu", separator, static_cast<unsigned long long>(count));
    separator = " ";
  }
  std::fputc('\n', out);
  std::fclose(out);
}

}  // namespace pcd::fuzz
