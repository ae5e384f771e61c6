#pragma once
// A fixed, seeded set of one-byte mutations of an image pac: bit flips and overwrites in
// sector 0, the IPI, every value of the attribute byte, and every level's pixels, each
// with the level the library is to present while the mutated file is read.
#include <cstdint>
#include <string>
#include <vector>

#include "pcd/level.h"

struct Mutation {
  std::string label;
  uint32_t offset;
  uint8_t value;  // the byte's new value
  pcd::Level level;
};

// original is the pac being mutated, to turn bit flips into values.
std::vector<Mutation> seededMutations(const std::vector<uint8_t>& original);
