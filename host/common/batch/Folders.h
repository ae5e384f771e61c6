#pragma once
// Output folders, made when missing.
#include <string>

#include "Files.h"

// Makes the folder and every missing parent; true when it exists afterwards, else false
// with the reason.
bool makeFolders(const Files& files, const std::string& path, std::string& error);
