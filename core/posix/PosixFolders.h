#pragma once
// Folders through POSIX calls, as finding a disc's files takes them (FolderListing.h): the
// native program's files' (PosixFiles.h) and the C library's. Names are bytes as the system
// has them, and only / separates.
#include "FolderListing.h"

class PosixFolders final : public FolderListing {
 public:
  const PathRules& pathRules() const override;
  bool isFolder(const std::string& path) const override;
  bool listFolder(const std::string& path, std::vector<std::string>& names) const override;
};
