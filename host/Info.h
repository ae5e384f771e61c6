#pragma once
// pcd2bmp --info: the module's identity and each input's size, converting nothing.
#include <cstddef>
#include <string>
#include <vector>

#include "Console.h"
#include "Module.h"

// Returns how many inputs could not be described.
size_t showInfo(const Module& module, const std::vector<std::string>& inputs, Console& console);
