// Ordinal 101 of our PCDLIB32.dll, the reason for the last open or read, as the script says,
// for the build of the scripted library that stands in for ours before a host.
#include "LastReason.h"
#include "ScriptedLibrary.h"

extern "C" ScriptedLibraryState* __cdecl scriptedLibraryState();

const char* __cdecl PcdLibLastReason() { return scriptedLibraryState()->script.lastReason; }
