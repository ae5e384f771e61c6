// Runs the fuzz target once on each file named, or on each file in each folder named, with
// no fuzzing engine: the corpus and every crasher the fuzzer ever found become an ordinary
// test. A broken promise aborts; a path that cannot be read fails.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "target.h"

namespace {

bool replay(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "replay: cannot read %s\n", path.string().c_str());
    return false;
  }
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  pcd::fuzz::runImagePac(bytes.data(), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  size_t replayed = 0;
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
      if (!replay(file)) return 1;
      ++replayed;
    }
  }
  const pcd::fuzz::Tally& tally = pcd::fuzz::tally();
  std::printf("replayed %zu inputs: %llu presented 4Base, %llu 16Base, %llu ran the damaged-row check, %llu read "
              "16-bit words, %llu opened as an overview\n",
              replayed, static_cast<unsigned long long>(tally.fourBase),
              static_cast<unsigned long long>(tally.sixteenBase), static_cast<unsigned long long>(tally.damageChecks),
              static_cast<unsigned long long>(tally.words), static_cast<unsigned long long>(tally.overviews));
  return 0;
}
