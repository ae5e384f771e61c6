#pragma once
// Output folders: checked before a batch, made when missing.
#include <string>

bool isFolder(const std::string& path);

// Makes the folder and every missing parent; true when it exists afterwards, else false
// with the reason.
bool makeFolders(const std::string& path, std::string& error);
