#pragma once
// An image pac file opened read-only, shared with other readers, read through Win32.
#include <windows.h>

#include "pcd/byte_source.h"
#include "pcd/error.h"

class FileSource final : public pcd::ByteSource {
 public:
  FileSource() = default;
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  // Opens path (an ANSI name); Unreadable when it is missing, a folder or locked.
  pcd::Error open(const char* path);

  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, void* dst, size_t n) override;

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  uint64_t size_ = 0;
};
