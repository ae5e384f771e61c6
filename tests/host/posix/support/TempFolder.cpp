/*
 * Makes a uniquely named folder, lists it and removes it with its contents, and reads and writes
 * whole files as bytes.
 */
#include "TempFolder.h"

#include <dirent.h>
#include <ftw.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

int removeEntry(const char* path, const struct stat*, int, FTW*) { return remove(path); }

}  // namespace

TempFolder::TempFolder() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp replaces the X's in place, so pattern holds the real
  // name afterwards.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/pcd2bmp-test-XXXXXX";
  if (!mkdtemp(&pattern[0])) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

// FTW_DEPTH visits contents before their folder, since remove fails on a folder that is not empty;
// FTW_PHYS removes symbolic links without following them.
TempFolder::~TempFolder() { nftw(path_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

std::vector<std::string> TempFolder::entries(const std::string& below) const {
  std::vector<std::string> names;
  DIR* folder = opendir((below.empty() ? path_ : *this / below).c_str());
  // A folder that cannot be opened lists as empty, the same as one with nothing in it.
  if (!folder) return names;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(folder);
  std::sort(names.begin(), names.end());
  return names;
}

std::string readText(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}
