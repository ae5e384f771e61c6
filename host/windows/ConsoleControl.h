#pragma once
// Ctrl-C and Ctrl-Break from the console, and a Unix SIGINT, which Wine turns into Ctrl-C,
// go to the converter's interrupts; closing the console ends the process at once.
#include <windows.h>

#include "Interrupts.h"

// What the console's control handler does with one event (it runs on a thread of its own);
// false for the events it leaves to the system.
bool handleControlEvent(Interrupts& interrupts, DWORD event);

// Hands the process's console control events to interrupts from now on.
void listenForControlEvents(Interrupts& interrupts);
// From now on they go to the system: interrupts is going away.
void stopListeningForControlEvents();
