#pragma once
// Files and folders by name through Win32, for the Windows program's platform. Names are in
// the process's ANSI code page, UTF-8 by the program's manifest.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "PathRules.h"

// \ and / between folders, and drives; / is added under Wine, whose users type Unix paths,
// \ on Windows.
const PathRules& win32PathRules();

// Why Windows cannot give a file path's last name: a character it keeps for itself, a
// trailing dot or space (which it drops, naming another file), or a device's name (CON,
// NUL, COM1, ... with any extension); "" when it can.
std::string unusableWindowsName(const std::string& path);

bool fileExists(const std::string& path);
// The name the existing file has where it differs from path's last name in letter case
// only; "" when it has that very name, or none.
std::string otherSpelling(const std::string& path);
bool isFolder(const std::string& path);
// The folder's names but "." and ".."; false when it cannot be read.
bool listFolder(const std::string& path, std::vector<std::string>& names);
// Makes one folder; true when it exists afterwards (also when made by someone else
// meanwhile), else false with the system's reason.
bool makeFolder(const std::string& path, std::string& error);
// The full path in one letter case: Windows names are compared without regard to case.
std::string comparableName(const std::string& path);
// Up to bytes bytes from the start of the file; false with the system's reason.
bool readFileStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data, std::string& error);
// The variable's value; empty when it is unset.
std::string environmentVariable(const char* name);
