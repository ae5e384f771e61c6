/*
 * Opens files as FileSource objects and passes folder listings on to Win32Files.
 */
#include "Win32DiscFiles.h"

#include "FileSource.h"
#include "Win32Files.h"
#include "Win32Error.h"

std::unique_ptr<pcd::ByteSource> Win32DiscFiles::open(const std::string& path, std::string& error) const {
  auto file = std::make_unique<FileSource>();
  if (file->open(path.c_str()) == pcd::Error::Ok) return file;
  error = file->kind() != pcd::FileKind::File ? pcd::notAFileReason(file->kind()) : win32ErrorText(file->systemError());
  return nullptr;
}

bool Win32DiscFiles::listFolder(const std::string& folder, std::vector<std::string>& names) const {
  // Win32Files puts \* after the folder; after an empty one that would list the root of the
  // current drive.
  return Win32Files().listFolder(folder.empty() ? "." : folder, names);
}
