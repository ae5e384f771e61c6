/*
 * Answers questions about folders with stat(2) and readdir(3), keeping nothing between calls but
 * the fixed path rules.
 */
#include "PosixFolders.h"

#include <dirent.h>
#include <sys/stat.h>

const PathRules& PosixFolders::pathRules() const {
  static const PathRules rules{"/", false, '/'};
  return rules;
}

bool PosixFolders::isFolder(const std::string& path) const {
  // stat follows symbolic links, so a link to a folder counts as one.
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool PosixFolders::listFolder(const std::string& path, std::vector<std::string>& names) const {
  DIR* folder = opendir(path.c_str());
  if (!folder) return false;
  // Cleared only once the folder is open: a failed opendir leaves the caller's names alone.
  names.clear();
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(folder);
  return true;
}
