// Built with exceptions, unlike the rest of the core: starting a thread reports failure by
// throwing, and a pool short of threads still works (the caller does the rest).
#include "pcd/Workers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>

namespace pcd {

struct Workers::Loop {
  Task task;
  void* context;
  uint32_t count;
  uint32_t wanted;  // helpers still to join
  uint32_t joined = 0;
  uint32_t active = 0;  // helpers inside, guarded by the pool's mutex
  std::atomic<uint32_t> next{0};
};

Workers& Workers::shared() {
  static Workers workers(std::max(1u, std::thread::hardware_concurrency()) - 1);
  return workers;
}

Workers::Workers(uint32_t helpers) {
  try {
    for (uint32_t k = 0; k < helpers; ++k) threads_.emplace_back([this] { serve(); });
  } catch (const std::system_error&) {
  }
}

Workers::~Workers() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

uint32_t Workers::threadsFor(uint32_t asked) const {
  const auto all = static_cast<uint32_t>(threads_.size()) + 1;
  return asked == 0 ? all : std::min(asked, all);
}

void Workers::work(Loop& loop, uint32_t slot) {
  for (uint32_t i = loop.next.fetch_add(1); i < loop.count; i = loop.next.fetch_add(1)) loop.task(loop.context, i, slot);
}

void Workers::run(uint32_t count, uint32_t helpers, Task task, void* context, Waiting waiting) {
  helpers = std::min({helpers, static_cast<uint32_t>(threads_.size()), count == 0 ? 0 : count - 1});
  Loop loop{task, context, count, helpers};
  if (helpers > 0) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      waiting_.push_back(&loop);
    }
    if (helpers == 1) {
      wake_.notify_one();
    } else {
      wake_.notify_all();
    }
  }
  work(loop, 0);
  if (helpers == 0) return;
  std::unique_lock<std::mutex> lock(mutex_);
  // No helper joins once the caller has taken the last task; those inside finish theirs.
  waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), &loop), waiting_.end());
  const auto finished = [&] { return loop.active == 0; };
  if (waiting == nullptr) return done_.wait(lock, finished);
  while (!done_.wait_for(lock, std::chrono::microseconds(200), finished)) {
    lock.unlock();
    waiting(context);
    lock.lock();
  }
}

void Workers::serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return ending_ || !waiting_.empty(); });
    if (ending_) return;
    Loop& loop = *waiting_.front();
    const uint32_t slot = ++loop.joined;
    if (loop.joined == loop.wanted) waiting_.erase(waiting_.begin());
    ++loop.active;
    lock.unlock();
    work(loop, slot);
    lock.lock();
    if (--loop.active == 0) done_.notify_all();
  }
}

}  // namespace pcd
