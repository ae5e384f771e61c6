/*
 * Creates a folder path from the top down: makeFolders calls itself on the parent until it meets a
 * folder that exists, then creates the missing ones on the way back.
 */
#include "Folders.h"

#include <windows.h>

#include "Win32Error.h"

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Where path's last component starts, after any separators that end it; 0 for a root
// ("C:\", "\", "/") or a single name.
size_t lastComponent(const std::string& path, size_t& end) {
  end = path.size();
  while (end > 0 && isSeparator(path[end - 1])) --end;
  // For "C:\a\b\" end is 6 and start 5, so the parent is "C:\a\". For "C:\" both are 2, which
  // tells makeFolders that no name is left to create.
  size_t start = end;
  while (start > 0 && !isSeparator(path[start - 1]) && path[start - 1] != ':') --start;
  return start;
}

}  // namespace

bool isFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool makeFolders(const std::string& path, std::string& error) {
  if (isFolder(path)) return true;
  size_t end = 0;
  const size_t start = lastComponent(path, end);
  if (start == end) {
    error = "cannot make folder " + path + ": no such drive or root";
    return false;
  }
  const std::string parent = path.substr(0, start);
  if (!parent.empty() && !makeFolders(parent, error)) return false;
  const std::string folder = path.substr(0, end);
  if (CreateDirectoryA(folder.c_str(), nullptr)) return true;
  // Saved at once, since the isFolder call below can change the thread's last error.
  const DWORD failure = GetLastError();
  if (isFolder(folder)) return true;  // made by someone else meanwhile
  error = "cannot make folder " + folder + ": " + win32ErrorText(failure);
  return false;
}
