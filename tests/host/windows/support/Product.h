#pragma once
// The built program and its module in the build's bin folder, and the committed samples;
// their places come from the test's environment (PCD2BMP_PROGRAM, PCD_SAMPLES_DIR).
#include <windows.h>

#include <string>

std::string programPath();
std::string moduleFolder();  // where pcd2bmp.exe, PX31PCD.dil and PCDLIB32.dll are
std::string samplePath(const std::string& name);

// The module as the program loads it; null when it cannot be loaded.
HMODULE productModule();
// A string of the module's string table, e.g. an error text.
std::string moduleString(UINT id);
