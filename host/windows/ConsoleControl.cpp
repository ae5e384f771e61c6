#include "ConsoleControl.h"

#include <atomic>

namespace {

std::atomic<Interrupts*> listener{nullptr};

BOOL WINAPI onConsoleControl(DWORD event) {
  Interrupts* interrupts = listener.load();
  return interrupts && handleControlEvent(*interrupts, event) ? TRUE : FALSE;
}

}  // namespace

bool handleControlEvent(Interrupts& interrupts, DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      interrupts.interrupt();
      return true;
    case CTRL_CLOSE_EVENT:
      // The system ends the process when this returns; ending it here first leaves no output
      // half renamed.
      interrupts.endNow();
      return true;
    default:
      return false;
  }
}

void listenForControlEvents(Interrupts& interrupts) {
  listener = &interrupts;
  SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

void stopListeningForControlEvents() { listener = nullptr; }
