#pragma once
// Output folders, made when missing.
#include <string>

#include "Platform.h"

// Makes the folder and every missing parent; true when it exists afterwards, else false
// with the reason.
bool makeFolders(const Platform& platform, const std::string& path, std::string& error);
