/*
 * Gives disc::Files its sources and folder names from the POSIX classes, with a new source for
 * each open.
 */
#include "PosixDiscFiles.h"

#include "PosixFileSource.h"
#include "PosixFolders.h"

std::unique_ptr<pcd::ByteSource> PosixDiscFiles::open(const std::string& path, std::string& error) const {
  auto file = std::make_unique<PosixFileSource>();
  if (file->open(path) == pcd::Error::Ok) return file;
  error = file->reason("the file ended early");
  return nullptr;
}

bool PosixDiscFiles::listFolder(const std::string& folder, std::vector<std::string>& names) const {
  // An empty name means the current folder, which opendir takes only as ".".
  return PosixFolders().listFolder(folder.empty() ? "." : folder, names);
}
