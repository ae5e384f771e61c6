// Runs a fuzz target once on each file named, or on each file in each folder named, with no
// fuzzing engine: the corpus and every crasher the fuzzer ever found become an ordinary test.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pcd::fuzz {

using Target = void (*)(const uint8_t* data, size_t size);

// The count of inputs replayed, or -1 when a path cannot be read.
long replayFiles(int count, char** paths, Target target);

}  // namespace pcd::fuzz
