#pragma once
// POSIX folders as finding a disc's files takes them (FolderListing.h), for the C library.
#include "FolderListing.h"
#include "PosixFiles.h"

class PosixFolders final : public FolderListing {
 public:
  const PathRules& pathRules() const override { return posixPathRules(); }
  bool isFolder(const std::string& path) const override { return ::isFolder(path); }
  bool listFolder(const std::string& path, std::vector<std::string>& names) const override {
    return ::listFolder(path, names);
  }
};
