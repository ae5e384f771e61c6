/*
 * Gives each object a new folder under the system's temporary path and deletes it with its
 * contents when the object goes. The process id and a counter make up the name, so that objects in
 * one program, or in several running side by side, do not share a folder.
 */
#include "TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

namespace {

void removeTree(const std::string& folder) {
  for (const std::string& name : folderEntries(folder)) {
    const std::string path = folder + "\\" + name;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      removeTree(path);
    } else {
      // DeleteFileA refuses a read-only file, so the attributes are reset first.
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(path.c_str());
    }
  }
  RemoveDirectoryA(folder.c_str());
}

}  // namespace

TempFolder::TempFolder() {
  static std::atomic<unsigned> made{0};
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  path_ = std::string(base) + "pcd2bmp test " + std::to_string(GetCurrentProcessId()) + "-" +
          std::to_string(made++);
  // Process ids are used again, so an earlier run that was cut off may have left this name behind.
  removeTree(path_);
  CreateDirectoryA(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() { removeTree(path_); }

std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != ".." && name != ".pcd2bmp-sources") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}
