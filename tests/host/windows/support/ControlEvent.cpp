#include "ControlEvent.h"

bool raiseControlEvent(HANDLE process, DWORD event) {
  // kernelbase.dll lies at the same address in every process of a session.
  const auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernelbase.dll"), "CtrlRoutine")));
  if (!routine) return false;
  const HANDLE thread = CreateRemoteThread(process, nullptr, 0, routine,
                                           reinterpret_cast<void*>(uintptr_t{event}), 0, nullptr);
  if (!thread) return false;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return true;
}
