#pragma once
// Ctrl-C as the converter sees it, whatever delivers it (a console control event, a
// signal): the first asks the batch to stop (no file is started any more, the files in
// flight are discarded); the next one ends the process at once.
#include <atomic>
#include <functional>

class Interrupts {
 public:
  // endNow ends the process at once, leaving no temporary file.
  explicit Interrupts(std::function<void()> endNow) : endNow_(std::move(endNow)) {}

  bool stopRequested() const { return events_.load() > 0; }
  void interrupt() {
    if (events_++ > 0) endNow_();
  }
  // For an end that leaves no time to stop the batch (the console closing).
  void endNow() {
    ++events_;
    endNow_();
  }

 private:
  std::function<void()> endNow_;
  std::atomic<unsigned> events_{0};
};
