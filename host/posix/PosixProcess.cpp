/*
 * Ties the process's end to its signals: the first listenForInterrupts fixes the status endNow
 * will get, and later calls return the same object, their status ignored.
 */
#include "PosixProcess.h"

#include <cstdlib>

#include "PosixOutputFile.h"
#include "Signals.h"

std::string PosixProcess::environment(const char* name) const {
  const char* value = std::getenv(name);
  return value ? value : "";
}

PosixProcess::~PosixProcess() {
  // The signal thread is detached and outlives interrupts_, so its pointer is cleared first.
  if (interrupts_) stopListeningForSignals();
}

const Interrupts& PosixProcess::listenForInterrupts(int status) {
  if (!interrupts_) {
    interrupts_ = std::make_unique<Interrupts>([this, status] { endNow(status); });
    listenForSignals(*interrupts_);
  }
  return *interrupts_;
}

void PosixProcess::endNow(int status) { endProcessLeavingNoTemporary(status); }
