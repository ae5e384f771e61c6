#pragma once
// The level our PCDLIB32.dll presents during the run. The library reads PCDLIB_RESOLUTION
// at each open and takes an unknown value for its default, so pcd2bmp checks the value
// itself rather than let a mistyped level pass unseen.
#include <string>

// Sets PCDLIB_RESOLUTION for this process to option (a level name) when it is given, else
// leaves the value found in the environment, or sets "max" where there is none. Returns why
// the value found is no level, or "".
std::string applyResolution(const std::string& option);
