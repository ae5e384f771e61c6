// Threads that help a calling thread through a loop of independent tasks: one pool for the
// whole process, started at its first use, so that no read creates a thread of its own, and
// reads on several threads at once never run more helpers than the machine has processors.
// The calling thread always works on its own loop too, so a loop finishes even while every
// helper is busy with another's.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace pcd {

class Workers {
 public:
  // The process's pool: a thread for each processor but one, the caller's.
  static Workers& shared();

  // The threads a loop given `asked` threads runs on, the caller's among them: 0 asks for one
  // per processor; never more than the pool's helpers and the caller.
  uint32_t threadsFor(uint32_t asked) const;

  // Calls task(context, index, slot) once for every index below count, on the calling thread
  // and on up to `helpers` of the pool's threads, and returns when every call has returned.
  // slot tells a loop's threads apart: 0 is the caller's, 1 to helpers the others', so that
  // each may keep working memory of its own.
  // While the caller waits for the helpers' last tasks, it calls waiting(context) every
  // fraction of a millisecond, when given: a read's progress goes on being reported from the
  // caller's thread, which may have had none of the tasks.
  using Task = void (*)(void* context, uint32_t index, uint32_t slot);
  using Waiting = void (*)(void* context);
  void run(uint32_t count, uint32_t helpers, Task task, void* context, Waiting waiting = nullptr);
  template <typename F>
  void run(uint32_t count, uint32_t helpers, F& f) {
    run(count, helpers, [](void* context, uint32_t index, uint32_t slot) { (*static_cast<F*>(context))(index, slot); },
        &f);
  }
  template <typename F, typename W>
  void run(uint32_t count, uint32_t helpers, F& f, W& waiting) {
    struct Both {
      F& f;
      W& waiting;
    } both{f, waiting};
    run(
        count, helpers, [](void* context, uint32_t index, uint32_t slot) { static_cast<Both*>(context)->f(index, slot); },
        &both, [](void* context) { static_cast<Both*>(context)->waiting(); });
  }

  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
  ~Workers();

 private:
  struct Loop;
  explicit Workers(uint32_t helpers);
  void serve();
  static void work(Loop& loop, uint32_t slot);

  std::mutex mutex_;
  std::condition_variable wake_;   // a loop waits for helpers, or the pool ends
  std::condition_variable done_;   // a helper left a loop
  std::vector<Loop*> waiting_;     // loops that want more helpers, oldest first
  std::vector<std::thread> threads_;
  bool ending_ = false;
};

}  // namespace pcd
