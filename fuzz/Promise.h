// How the fuzz target reports a broken promise of the decoder.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace pcd::fuzz {

// A broken promise is a crash, whatever NDEBUG says, so that the fuzzer keeps the input.
inline void require(bool condition, const char* promise) {
  if (condition) return;
  std::fprintf(stderr, "decoder broke a promise: %s\n", promise);
  std::abort();
}

}  // namespace pcd::fuzz
