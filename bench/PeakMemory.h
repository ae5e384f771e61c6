#pragma once
// The process's peak resident set so far (VmHWM), in bytes: what B5 calls the peak working set.
#include <cstdio>
#include <cstring>

inline size_t peakResident() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  size_t kib = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) std::sscanf(line + 6, "%zu", &kib);
  }
  std::fclose(status);
  return kib * 1024;
}
