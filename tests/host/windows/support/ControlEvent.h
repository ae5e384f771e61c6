#pragma once
// Console control events for a program under test.
#include <windows.h>

// Delivers event (CTRL_C_EVENT, CTRL_BREAK_EVENT) to the process as the system does: on a
// new thread of the process at kernelbase's CtrlRoutine, which calls the process's
// handlers. Wine delivers a Unix SIGINT the same way; unlike GenerateConsoleCtrlEvent this
// needs no console, which the tests under Wine lack. Waits until the handlers have run.
bool raiseControlEvent(HANDLE process, DWORD event);
