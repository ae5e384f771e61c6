#pragma once
// pcd2bmp --info: the reader's identity and, for each input, the size the reader presents
// and what the file's header holds; converting nothing.
#include <cstddef>
#include <string>
#include <vector>

#include "Console.h"
#include "Platform.h"

// Returns how many inputs the reader could not open.
size_t showInfo(Platform& platform, const std::vector<std::string>& inputs, Console& console);
