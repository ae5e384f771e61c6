#pragma once
// The files of disc images, read with pread(2) (PosixFileSource), each source on its own
// descriptor.
#include "disc/Files.h"

class PosixDiscFiles final : public disc::Files {
 public:
  std::unique_ptr<pcd::ByteSource> open(const std::string& path, std::string& error) const override;
  bool listFolder(const std::string& folder, std::vector<std::string>& names) const override;
};
