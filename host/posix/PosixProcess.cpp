#include "PosixProcess.h"

#include <cstdlib>

#include "PosixOutputFile.h"
#include "Signals.h"

std::string PosixProcess::environment(const char* name) const {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void PosixProcess::listenForInterrupts(Interrupts& interrupts) { listenForSignals(interrupts); }

void PosixProcess::endNow(int status) { endProcessLeavingNoTemporary(status); }
