#pragma once
// pcd2bmp from its arguments to its exit status, over a platform.
#include <string>
#include <vector>

#include "Platform.h"
#include "Process.h"

// args are the arguments after the program's name; system is the program's own platform.
int runPcd2bmp(const std::vector<std::string>& args, const Platform& system);

// Says why the command line is wrong and how to get help; returns the usage status.
int usageError(const Process& process, const std::string& reason);
