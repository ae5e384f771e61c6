#pragma once
// Whole files read and written, for the tests that look at what the programs leave on disk.
#include <cstdint>
#include <string>
#include <vector>

// Empty for a file that cannot be read.
std::vector<uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool pathExists(const std::string& path);
