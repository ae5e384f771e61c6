// How a read reports its progress.
#pragma once

#include <cstdint>

namespace pcd {

// Called during read() with (rows done, rows to write): once with 0 first, once with the
// total last, and in between at most once per 1 % of the work, whenever the count grows.
struct Progress {
  void (*report)(void* context, uint32_t done, uint32_t total) = nullptr;
  void* context = nullptr;
};

}  // namespace pcd
