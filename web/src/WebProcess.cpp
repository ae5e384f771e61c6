#include "WebProcess.h"

#include <cstdlib>

const Interrupts& WebProcess::listenForInterrupts(int status) {
  if (!interrupts_) interrupts_ = std::make_unique<Interrupts>([this, status] { endNow(status); });
  return *interrupts_;
}

// Outputs are in the worker's memory, which goes with it: nothing is left behind.
void WebProcess::endNow(int status) { std::_Exit(status); }
