#pragma once
// Ctrl-C and Ctrl-Break from the console, and a Unix SIGINT, which Wine turns into Ctrl-C:
// the first asks the batch to stop (no file is started any more, the files in flight are
// discarded); the next one ends the process at once. Closing the console ends it at once too.
#include <windows.h>

#include <atomic>
#include <functional>

class Interrupts {
 public:
  explicit Interrupts(std::function<void()> endNow) : endNow_(std::move(endNow)) {}

  bool stopRequested() const { return events_.load() > 0; }
  // What the console's control handler does with one event (it runs on a thread of its
  // own); false for the events it leaves to the system.
  bool onControlEvent(DWORD event);

 private:
  std::function<void()> endNow_;
  std::atomic<unsigned> events_{0};
};

// Hands the process's console control events to interrupts from now on.
void listenForInterrupts(Interrupts& interrupts);
