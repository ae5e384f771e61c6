/*
 * Turns each argument into a list of files, loads each file whole and calls the target on it in
 * this process, stopping at the first that cannot be opened.
 */
#include "replay_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace pcd::fuzz {

namespace {

bool replay(const std::filesystem::path& path, Target target) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "replay: cannot read %s\n", path.string().c_str());
    return false;
  }
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  target(bytes.data(), bytes.size());
  return true;
}

}  // namespace

long replayFiles(int count, char** paths, Target target) {
  long replayed = 0;
  for (int i = 0; i < count; ++i) {
    const std::filesystem::path path = paths[i];
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(path)) {
      // Subfolders are not entered, and the order of the entries is unspecified.
      for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else {
      // A path that does not exist also lands here and fails when replay opens it.
      files.push_back(path);
    }
    for (const auto& file : files) {
      if (!replay(file, target)) return -1;
      ++replayed;
    }
  }
  return replayed;
}

}  // namespace pcd::fuzz
