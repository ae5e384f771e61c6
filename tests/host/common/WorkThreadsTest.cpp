// The converter's threads: one runs the work on the calling thread (a system without threads
// can convert), several run it at once, never more than the items, none without items.
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "WorkThreads.h"

namespace {

struct ThreadsCase {
  size_t threads, items;
  size_t want;  // threads that ran the work
};

TEST(WorkThreads, AsManyAsAskedAndItemsAllow) {
  const ThreadsCase cases[] = {{1, 10, 1}, {0, 10, 1}, {4, 10, 4}, {8, 3, 3}, {4, 0, 0}};
  for (const ThreadsCase& c : cases) {
    std::mutex lock;
    std::set<std::thread::id> ran;
    std::atomic<int> atOnce{0}, most{0};
    runOnThreads(c.threads, c.items, [&] {
      const int now = ++atOnce;
      for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {}
      {
        std::lock_guard<std::mutex> hold(lock);
        ran.insert(std::this_thread::get_id());
      }
      // Each waits until all have started, so that they are seen at once.
      while (atOnce.load() < static_cast<int>(c.want) && most.load() < static_cast<int>(c.want)) std::this_thread::yield();
    });
    EXPECT_EQ(ran.size(), c.want) << c.threads << " threads, " << c.items << " items";
    EXPECT_EQ(most.load(), static_cast<int>(c.want)) << c.threads << " threads, " << c.items << " items";
    if (c.want == 1) {
      EXPECT_EQ(*ran.begin(), std::this_thread::get_id()) << "one thread is the caller's";
    }
  }
}

}  // namespace
