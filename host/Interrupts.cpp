#include "Interrupts.h"

namespace {

std::atomic<Interrupts*> listener{nullptr};

BOOL WINAPI onConsoleControl(DWORD event) {
  Interrupts* interrupts = listener.load();
  return interrupts && interrupts->onControlEvent(event) ? TRUE : FALSE;
}

}  // namespace

bool Interrupts::onControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      if (events_++ > 0) endNow_();
      return true;
    case CTRL_CLOSE_EVENT:
      // The system ends the process when this returns; ending it here first leaves no output
      // half renamed.
      ++events_;
      endNow_();
      return true;
    default:
      return false;
  }
}

void listenForInterrupts(Interrupts& interrupts) {
  listener = &interrupts;
  SetConsoleCtrlHandler(onConsoleControl, TRUE);
}
