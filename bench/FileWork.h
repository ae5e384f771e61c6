#pragma once
// One file's worth of a pcd2bmp batch without the decoding: the input read in full, and an
// output of the given bytes written under a temporary name and renamed into place. The
// Windows build does it with the host's own OutputFile, the native one with POSIX calls.
#include <string>
#include <vector>

// input is a buffer to read into, as large as convenient; false when any step fails.
bool doFileWork(const std::string& inputPath, const std::string& outputPath,
                std::vector<char>& input, const std::vector<char>& output);

extern const char kPathSeparator;
