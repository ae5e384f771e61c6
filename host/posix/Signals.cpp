/*
 * Turns signals into calls on a detached thread, which shares only the atomic listener pointer
 * with the rest of the program.
 */
#include "Signals.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

#include "PosixOutputFile.h"

namespace {

constexpr int kExitTerminated = 128 + SIGTERM;

std::atomic<Interrupts*> listener{nullptr};

}  // namespace

void listenForSignals(Interrupts& interrupts) {
  listener = &interrupts;
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Blocked before the thread is made, which inherits the mask: sigwait needs its signals blocked,
  // or their default action could end the process.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals] {
    for (;;) {
      int signal = 0;
      if (sigwait(&signals, &signal) != 0) continue;
      if (signal == SIGTERM) endProcessLeavingNoTemporary(kExitTerminated);
      if (Interrupts* interrupts = listener.load()) interrupts->interrupt();
    }
  }).detach();
}

void stopListeningForSignals() { listener = nullptr; }
