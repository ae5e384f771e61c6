#pragma once
// The files of disc images, read through Win32 (the library's FileSource), each source on
// its own handle.
#include "disc/Files.h"

class Win32DiscFiles final : public disc::Files {
 public:
  std::unique_ptr<pcd::ByteSource> open(const std::string& path, std::string& error) const override;
  bool listFolder(const std::string& folder, std::vector<std::string>& names) const override;
};
