#pragma once
// What finding a disc's files in its folders asks of the system: the converter's files give
// it (host/common/platform/Files.h), and so do the POSIX folders (core/posix/PosixFolders.h) the
// C library uses.
#include <string>
#include <vector>

#include "PathRules.h"

class FolderListing {
 public:
  virtual ~FolderListing() = default;

  virtual const PathRules& pathRules() const = 0;
  virtual bool isFolder(const std::string& path) const = 0;
  // The names in the folder ("." and ".." left out), in no order; false when it cannot be
  // listed.
  virtual bool listFolder(const std::string& path, std::vector<std::string>& names) const = 0;
};
