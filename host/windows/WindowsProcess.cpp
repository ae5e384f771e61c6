/*
 * Reads the environment and ends the process, either directly or from a control event through the
 * one Interrupts it keeps.
 */
#include "WindowsProcess.h"

#include "ConsoleControl.h"
#include "Win32OutputFile.h"

std::string WindowsProcess::environment(const char* name) const {
  const DWORD length = GetEnvironmentVariableA(name, nullptr, 0);
  if (length == 0) return {};
  std::string value(length, '\0');
  const DWORD written = GetEnvironmentVariableA(name, &value[0], length);
  // For "abc" length is 4, with the terminator, and written is 3; a value that grew between the
  // calls gives "".
  value.resize(written < length ? written : 0);
  return value;
}

WindowsProcess::~WindowsProcess() {
  // Must come before interrupts_ is destroyed, as the listener was given a reference to it.
  if (interrupts_) stopListeningForControlEvents();
}

const Interrupts& WindowsProcess::listenForInterrupts(int status) {
  // The first call's status stays in force; later calls get the same Interrupts.
  if (!interrupts_) {
    interrupts_ = std::make_unique<Interrupts>([this, status] { endNow(status); });
    listenForControlEvents(*interrupts_);
  }
  return *interrupts_;
}

void WindowsProcess::endNow(int status) { endProcessLeavingNoTemporary(static_cast<UINT>(status)); }
