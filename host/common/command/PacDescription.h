#pragma once
// The lines of pcd2bmp --info about one image pac's header, in words.
#include <cstdint>
#include <string>
#include <vector>

#include "pcd/Info.h"

// The level whose stored size, upright either way, is width x height: "base", "4base", ...;
// "unknown" for any other size.
std::string levelOfSize(uint32_t width, uint32_t height);

// "  name: value" lines; presentedLevel is what the reader presents ("none" when it cannot).
std::vector<std::string> describePac(const pcd::PacInfo& info, const std::string& presentedLevel);
