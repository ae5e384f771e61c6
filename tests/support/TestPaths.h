#pragma once
// Files that the build puts beside a Windows test program.
#include <windows.h>

#include <string>

inline std::string besideExecutable(const std::string& name) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  return folder.substr(0, folder.find_last_of("\\/") + 1) + name;
}
