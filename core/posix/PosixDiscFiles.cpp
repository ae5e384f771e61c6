#include "PosixDiscFiles.h"

#include "PosixFileSource.h"
#include "SystemError.h"

std::unique_ptr<pcd::ByteSource> PosixDiscFiles::open(const std::string& path, std::string& error) const {
  auto file = std::make_unique<PosixFileSource>();
  if (file->open(path) == pcd::Error::Ok) return file;
  error = systemErrorText(file->systemError());
  return nullptr;
}
