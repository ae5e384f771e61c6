#pragma once
#include <windows.h>

#include <string>

// The system's text for a Win32 error code, without the trailing line break.
std::string win32ErrorText(DWORD code);
