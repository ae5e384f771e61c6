#pragma once
// Fixed, seeded sets of one-byte mutations of an image pac, region by region: each a bit
// flip or an overwrite of a byte that holds one of the region's bits, with the level the
// library is to present while the mutated file is read.
#include <cstdint>
#include <string>
#include <vector>

#include "pcd/Level.h"

struct Mutation {
  std::string label;
  uint32_t offset;
  uint8_t value;  // the byte's new value
  pcd::Level level;
  bool levelKept;  // only samples or coded rows changed: the level asked for is still presented
  // The lowest level whose rows the change can reach; any level below it keeps the rows of
  // the unchanged file.
  pcd::Level lowestReached;
};

// For a pac of the three raw levels: sector 0, the IPI, each level's samples, and every value
// of the attribute byte. original is the pac being mutated, to turn bit flips into values.
std::vector<Mutation> rawLevelMutations(const std::vector<uint8_t>& original);

// For a pac with 4Base and 16Base, a part at a time (each part costs tens of seconds under
// Wine, so that they can run side by side): their code tables, their rows' markers and
// headers, the rows' codes, and the IPI fields that say which levels there are and where
// they end.
enum class CodedPart { Tables, RowHeaders, Rows, LevelFields };
std::vector<Mutation> codedLevelMutations(const std::vector<uint8_t>& original, CodedPart part);
