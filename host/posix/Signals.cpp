/*
 * Blocks SIGINT and SIGTERM in the calling thread, then leaves a detached thread waiting for them
 * in a loop.
 */
#include "Signals.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

#include "PosixOutputFile.h"

namespace {

constexpr int kExitTerminated = 128 + SIGTERM;

}  // namespace

void listenForSignals(Interrupts& interrupts) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // The thread keeps a reference to interrupts and is never joined, so interrupts must live until
  // the process ends.
  std::thread([signals, &interrupts] {
    for (;;) {
      int signal = 0;
      if (sigwait(&signals, &signal) != 0) continue;
      if (signal == SIGTERM) endProcessLeavingNoTemporary(kExitTerminated);
      interrupts.interrupt();
    }
  }).detach();
}
