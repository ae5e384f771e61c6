// Package-merge: the optimal lengths of a code limited to L bits are found by L rounds over
// lists of items of width 2^-1 .. 2^-L. Each round pairs the cheapest items of the round
// below into packages and merges them with the symbols; the cheapest 2n - 2 items of the
// last list form the code, and a symbol's length is the number of lists in which it is
// chosen. The reserved code words enter as extra symbols of weight zero: whatever lengths
// they get, they take at least 2^-L each, which is the room left over.
#include "CodeLengths.h"

#include <algorithm>
#include <numeric>

namespace pcd::writer {

namespace {

constexpr uint32_t kPackage = UINT32_MAX;

struct Item {
  uint64_t weight;
  uint32_t symbol;  // kPackage for a package of two items of the list below
};

}  // namespace

std::vector<uint8_t> limitedCodeLengths(const std::vector<uint64_t>& weights, unsigned maxLength, size_t reserved) {
  const size_t n = weights.size() + reserved;
  std::vector<uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  const auto weightOf = [&](uint32_t s) { return s < weights.size() ? weights[s] : 0; };
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return weightOf(a) < weightOf(b); });
  std::vector<Item> symbols(n);
  for (size_t i = 0; i < n; ++i) symbols[i] = {weightOf(order[i]), order[i]};

  // lists[0] is the round of width 2^-maxLength; each later one pairs up the one before.
  std::vector<std::vector<Item>> lists(maxLength);
  lists[0] = symbols;
  for (unsigned round = 1; round < maxLength; ++round) {
    const std::vector<Item>& below = lists[round - 1];
    std::vector<Item> packages;
    for (size_t i = 0; i + 1 < below.size(); i += 2) packages.push_back({below[i].weight + below[i + 1].weight, kPackage});
    std::vector<Item>& list = lists[round];
    list.resize(symbols.size() + packages.size());
    std::merge(symbols.begin(), symbols.end(), packages.begin(), packages.end(), list.begin(),
               [](const Item& a, const Item& b) { return a.weight < b.weight; });
  }

  std::vector<uint8_t> lengths(n, 0);
  size_t chosen = n < 2 ? n : 2 * n - 2;
  for (unsigned round = maxLength; round-- > 0;) {
    size_t packages = 0;
    for (size_t i = 0; i < chosen; ++i) {
      const Item& item = lists[round][i];
      if (item.symbol == kPackage) {
        ++packages;
      } else {
        ++lengths[item.symbol];
      }
    }
    chosen = 2 * packages;
  }
  lengths.resize(weights.size());
  return lengths;
}

}  // namespace pcd::writer
