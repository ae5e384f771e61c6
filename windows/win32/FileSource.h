#pragma once
// A file opened read-only, shared with other readers, read through Win32: an image pac for
// our library, a disc image's files for the Windows pcd2bmp.
#include <windows.h>

#include "pcd/ByteSource.h"
#include "pcd/Error.h"
#include "pcd/Reasons.h"

class FileSource final : public pcd::ByteSource {
 public:
  FileSource() = default;
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  // Opens path (an ANSI name); Unreadable when it is missing, a folder, locked, or no file on
  // a disk (a pipe, a console), which would block the reader.
  pcd::Error open(const char* path);

  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, void* dst, size_t n) override;

  // Why the last open or read failed: the system's error code, and what the name names when
  // it is no file (a folder the system reports as a denied access).
  DWORD systemError() const { return systemError_; }
  pcd::FileKind kind() const { return kind_; }

 private:
  bool failed();

  HANDLE file_ = INVALID_HANDLE_VALUE;
  uint64_t size_ = 0;
  DWORD systemError_ = ERROR_SUCCESS;
  pcd::FileKind kind_ = pcd::FileKind::File;
};
