#pragma once
// The level every image is presented at during the run. Our PCDLIB32.dll (and the native
// reader, with the same meaning) reads PCDLIB_RESOLUTION and takes an unknown value for its
// default, so pcd2bmp checks the value itself rather than let a mistyped level pass unseen.
#include <string>

// The level for the run: option (a level name) when it is given, else found (the
// variable's value) when it is not empty, else "max". Returns why found is no level, or "".
std::string resolveLevel(const std::string& option, const std::string& found, std::string& level);
