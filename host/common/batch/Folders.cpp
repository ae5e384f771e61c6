#include "Folders.h"

#include <cstring>

namespace {

// Where path's last name starts, after any separators that end it; the same as its end for
// a root ("C:\", "\", "/").
size_t lastName(const std::string& path, const PathRules& rules, size_t& end) {
  end = path.size();
  while (end > 0 && std::strchr(rules.separators, path[end - 1])) --end;
  return nameStartOf(path.substr(0, end), rules);
}

}  // namespace

bool makeFolders(const Files& files, const std::string& path, std::string& error) {
  if (files.isFolder(path)) return true;
  size_t end = 0;
  const size_t start = lastName(path, files.pathRules(), end);
  if (start == end) {
    error = "cannot make folder " + path + ": no such drive or root";
    return false;
  }
  const std::string parent = path.substr(0, start);
  if (!parent.empty() && !makeFolders(files, parent, error)) return false;
  const std::string folder = path.substr(0, end);
  std::string failure;
  if (files.makeFolder(folder, failure)) return true;
  error = "cannot make folder " + folder + ": " + failure;
  return false;
}
