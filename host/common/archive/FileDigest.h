#pragma once
// The SHA-256 of a whole file read through the platform's files (a disc image's picture from
// the image).
#include <cstdint>
#include <string>

#include "Files.h"

// Lowercase hex; false with the reason when the file cannot be read or holds more than
// limit bytes.
bool digestOfFile(const Files& files, const std::string& path, uint64_t limit, std::string& digest,
                  std::string& error);
