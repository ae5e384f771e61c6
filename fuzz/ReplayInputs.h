// The replay programs' inputs: each file named, or each file in each folder named, read
// whole and handed to run. False, with the reason printed, when one cannot be read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace pcd::fuzz {

template <typename Run>
bool replayInputs(int argc, char** argv, size_t& replayed, Run run) {
  replayed = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path path = argv[i];
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else {
      files.push_back(path);
    }
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "replay: cannot read %s\n", file.string().c_str());
        return false;
      }
      const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
      run(bytes.data(), bytes.size());
      ++replayed;
    }
  }
  return true;
}

}  // namespace pcd::fuzz
