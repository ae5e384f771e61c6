#pragma once
// Files for the disc reader held in memory: fixtures read from the build folder, changed as a
// test needs (a byte flipped, a sector zeroed, a file cut), and files made up whole.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "disc/Files.h"

class MemoryFiles final : public disc::Files {
 public:
  std::unique_ptr<pcd::ByteSource> open(const std::string& path, std::string& error) const override;
  // The last names of the files whose names start with the folder and a /.
  bool listFolder(const std::string& folder, std::vector<std::string>& names) const override;

  // The file's bytes under name; false when it cannot be read.
  bool load(const std::string& folder, const std::string& name);
  std::vector<uint8_t>& operator[](const std::string& name) { return files_[name]; }
  void remove(const std::string& name) { files_.erase(name); }
  // How often the file was opened.
  int opens(const std::string& name) const { return opens_.count(name) ? opens_.at(name) : 0; }

 private:
  std::map<std::string, std::vector<uint8_t>> files_;
  mutable std::map<std::string, int> opens_;
};

// The fixtures' folder (make_fixtures.sh's output).
std::string fixtures();
