// Turns work done inside one read() into the (rows done, rows total) calls of Progress.
#pragma once

#include <atomic>
#include <cstdint>

#include "pcd/Progress.h"

namespace pcd {

class ProgressMeter {
 public:
  // Reports (0, rows) at once. units measures all the work the read will do.
  ProgressMeter(const Progress& progress, uint32_t rows, uint64_t units);
  void advance(uint64_t units);
  void finish();  // reports (rows, rows)

 private:
  void report(uint32_t done);

  static constexpr uint64_t kSteps = 100;  // at most one report per 1 % of the work

  const Progress& progress_;
  uint32_t rows_;
  uint32_t reported_ = 0;
  uint64_t units_;
  uint64_t step_;
  uint64_t done_ = 0;
  uint64_t next_;
};

// Work done on any of a loop's threads, passed on to the meter by the caller's thread (slot
// 0, Threads.h), the only one that may report.
class SharedProgress {
 public:
  explicit SharedProgress(ProgressMeter& meter) : meter_(meter) {}
  void add(uint64_t units, uint32_t slot) {
    done_.fetch_add(units, std::memory_order_relaxed);
    if (slot == 0) relay();
  }
  void relay() {  // on the caller's thread
    const uint64_t done = done_.load(std::memory_order_relaxed);
    meter_.advance(done - relayed_);
    relayed_ = done;
  }

 private:
  ProgressMeter& meter_;
  std::atomic<uint64_t> done_{0};
  uint64_t relayed_ = 0;
};

}  // namespace pcd
