#pragma once
// pcd2bmp from its arguments to its exit status, over a platform.
#include <string>
#include <vector>

#include "Platform.h"

// args are the arguments after the program's name.
int runPcd2bmp(const std::vector<std::string>& args, Platform& platform);

// Says why the command line is wrong and how to get help; returns the usage status.
int usageError(const Platform& platform, const std::string& reason);
