// The threads one read may use: the calling thread alone, or it and helpers of the pool.
#pragma once

#include <cstdint>

#include "pcd/Workers.h"
#include "Progress.h"

namespace pcd {

class Threads {
 public:
  Threads() = default;  // the calling thread alone
  Threads(Workers& workers, uint32_t asked) : workers_(&workers), count_(workers.threadsFor(asked)) {}

  uint32_t count() const { return count_; }

  // f(index, slot) for every index below tasks, slot below count() (0 on the caller's thread).
  template <typename F>
  void run(uint32_t tasks, F& f) const {
    if (count_ > 1 && tasks > 1) return workers_->run(tasks, count_ - 1, f);
    for (uint32_t i = 0; i < tasks; ++i) f(i, 0);
  }
  // The same, the tasks' progress relayed from the caller's thread while it waits too.
  template <typename F>
  void run(uint32_t tasks, F& f, SharedProgress& progress) const {
    auto relay = [&progress] { progress.relay(); };
    if (count_ > 1 && tasks > 1) return workers_->run(tasks, count_ - 1, f, relay);
    for (uint32_t i = 0; i < tasks; ++i) f(i, 0);
  }

 private:
  Workers* workers_ = nullptr;
  uint32_t count_ = 1;
};

}  // namespace pcd
