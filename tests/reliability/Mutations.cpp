#include "Mutations.h"

#include "pcd/layout.h"

namespace {

// The set must be the same on every run and every toolchain, so no <random> distributions.
class SplitMix64 {
 public:
  explicit SplitMix64(uint64_t seed) : state_(seed) {}
  uint32_t below(uint32_t bound) { return static_cast<uint32_t>(next() % bound); }

 private:
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

constexpr pcd::Level kLevels[] = {pcd::Level::Base16, pcd::Level::Base4, pcd::Level::Base};

struct Region {
  const char* name;
  uint32_t begin;
  uint32_t end;
  uint32_t count;
  int level;  // the level to present, or -1 to take each in turn
};

}  // namespace

std::vector<Mutation> seededMutations(const std::vector<uint8_t>& original) {
  using pcd::geometry;
  using pcd::layout::kIpiOffset;
  const auto levelEnd = [](pcd::Level level) { return static_cast<uint32_t>(geometry(level).end()); };
  const Region regions[] = {
      {"sector 0", 0, kIpiOffset, 100, -1},
      {"IPI fields", kIpiOffset, kIpiOffset + 78, 150, -1},
      {"IPI", kIpiOffset, kIpiOffset + pcd::layout::kSectorBytes, 150, -1},
      {"Base/16", geometry(pcd::Level::Base16).offset, levelEnd(pcd::Level::Base16), 150, 0},
      {"Base/4", geometry(pcd::Level::Base4).offset, levelEnd(pcd::Level::Base4), 150, 1},
      {"Base", geometry(pcd::Level::Base).offset, levelEnd(pcd::Level::Base), 150, 2},
  };

  SplitMix64 random(0x5043445F495049u);
  std::vector<Mutation> mutations;
  for (const Region& region : regions) {
    for (uint32_t i = 0; i < region.count; ++i) {
      const uint32_t offset = region.begin + random.below(region.end - region.begin);
      const bool flip = random.below(2) == 0;
      const uint32_t bit = random.below(8);
      const uint8_t value = flip ? static_cast<uint8_t>(original[offset] ^ (1u << bit))
                                 : static_cast<uint8_t>(random.below(256));
      const pcd::Level level = kLevels[region.level < 0 ? i % 3 : region.level];
      mutations.push_back({std::string(region.name) + (flip ? " flip " : " overwrite ") + std::to_string(offset),
                           offset, value, level});
    }
  }
  const uint32_t attribute = kIpiOffset + pcd::layout::kIpiAttribute;
  for (uint32_t value = 0; value < 256; ++value)
    mutations.push_back({"attribute " + std::to_string(value), attribute, static_cast<uint8_t>(value), kLevels[value % 3]});
  return mutations;
}
