#pragma once
// The PCDLIB32.dll in the process: the one the format module imports, loaded with it from
// the module's folder. Null before the module is loaded.
#include <windows.h>

inline HMODULE loadedLibrary() { return GetModuleHandleA("PCDLIB32.dll"); }
