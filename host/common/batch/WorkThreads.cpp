/*
 * Starts the workers, each calling the same work once, and joins them all, so work must itself
 * share out the items between its calls.
 */
#include "WorkThreads.h"

#include <algorithm>
#include <thread>
#include <vector>

void runOnThreads(size_t threads, size_t items, const std::function<void()>& work) {
  const size_t count = std::min(std::max<size_t>(threads, 1), items);
  if (count == 0) return;
  if (count == 1) {
    work();
    return;
  }
  std::vector<std::thread> workers;
  for (size_t i = 0; i < count; ++i) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();
}
