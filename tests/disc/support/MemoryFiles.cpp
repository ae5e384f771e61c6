/*
 * Paths are plain keys of one map, matched exactly: case counts, ".." is not resolved, and a
 * folder exists only as a prefix of names.
 */
#include "MemoryFiles.h"

#include <fstream>
#include <iterator>

std::unique_ptr<pcd::ByteSource> MemoryFiles::open(const std::string& path, std::string& error) const {
  // Counted before the lookup, so failed opens count too.
  ++opens_[path];
  const auto file = files_.find(path);
  if (file == files_.end()) {
    error = "No such file or directory";
    return nullptr;
  }
  return std::make_unique<pcd::MemorySource>(file->second.data(), file->second.size());
}

bool MemoryFiles::listFolder(const std::string& folder, std::vector<std::string>& names) const {
  const std::string prefix = folder.empty() ? "" : folder + "/";
  names.clear();
  for (const auto& file : files_) {
    if (file.first.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = file.first.substr(prefix.size());
    // Only the part up to the next slash is kept; two files in bins/ list bins twice.
    names.push_back(rest.substr(0, rest.find('/')));
  }
  return true;
}

bool MemoryFiles::load(const std::string& folder, const std::string& name) {
  std::ifstream in(folder + "/" + name, std::ios::binary);
  // Returning here leaves no empty entry under name.
  if (!in) return false;
  files_[name].assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

std::string fixtures() { return PCD_DISC_FIXTURES; }
