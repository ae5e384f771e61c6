#pragma once
// pcd2bmp --info: the module's identity and, for each input, the size the module presents
// and what the file's header holds; converting nothing.
#include <cstddef>
#include <string>
#include <vector>

#include "Console.h"
#include "Module.h"

// Returns how many inputs the module could not open.
size_t showInfo(const Module& module, const std::vector<std::string>& inputs, Console& console);
