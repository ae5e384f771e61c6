#pragma once
// Files and folders by name through POSIX calls, for the native program's platform. Names
// are bytes as the system has them: any of them works, letter case counts, and only /
// separates.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "PathRules.h"

const PathRules& posixPathRules();

bool pathExists(const std::string& path);
bool isFolder(const std::string& path);
// The folder's names but "." and ".."; false when it cannot be read.
bool listFolder(const std::string& path, std::vector<std::string>& names);
// Makes one folder; true when it exists afterwards (also when made by someone else
// meanwhile), else false with the system's reason.
bool makeFolder(const std::string& path, std::string& error);
// An existing file by its device and inode, so that every name of it (links included)
// gives the same text; a missing one by its absolute path, "." and ".." taken out and its
// folder's links resolved.
std::string comparableName(const std::string& path);
// Up to bytes bytes from the start of the file; false with the system's reason.
bool readFileStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data, std::string& error);
