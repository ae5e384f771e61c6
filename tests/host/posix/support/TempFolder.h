#pragma once
// A new folder under the system's temporary folder, removed with everything in it when the
// object goes; and small file helpers for the native tests.
#include <string>
#include <vector>

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // The names in the folder, sorted; dot files included.
  std::vector<std::string> entries(const std::string& below = "") const;

 private:
  std::string path_;
};

std::string readText(const std::string& path);
void writeText(const std::string& path, const std::string& text);
