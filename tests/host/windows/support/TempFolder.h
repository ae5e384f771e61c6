#pragma once
// A fresh folder under the system's temporary folder, with a space in its name, removed
// with everything in it when the object goes.
#include <string>
#include <vector>

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // path\name
  std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
};

// The names in a folder, sorted, without "." and ".." and without the record of the outputs'
// sources that every conversion keeps beside them (.pcd2bmp-sources), which has tests of its own.
std::vector<std::string> folderEntries(const std::string& folder);
