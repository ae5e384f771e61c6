#pragma once
// SIGINT (Ctrl-C at the terminal) and SIGTERM for the native program, taken by a thread of
// their own with sigwait, so that what they do needs no care for signal handlers: a SIGINT
// goes to interrupts as a Ctrl-C (the first stops the batch, the next ends at once); a
// SIGTERM ends the process at once with status 143 (128 + SIGTERM), leaving no temporary.
#include "Interrupts.h"

// Must be called before any other thread starts, which then inherit the blocked signals.
void listenForSignals(Interrupts& interrupts);
// From now on a SIGINT goes nowhere: interrupts is going away.
void stopListeningForSignals();
