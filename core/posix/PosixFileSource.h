#pragma once
// An image pac file opened read-only, read with pread(2), for the decoder core.
#include <string>

#include "pcd/ByteSource.h"
#include "pcd/Error.h"

class PosixFileSource final : public pcd::ByteSource {
 public:
  PosixFileSource() = default;
  ~PosixFileSource() override { close(); }
  PosixFileSource(const PosixFileSource&) = delete;
  PosixFileSource& operator=(const PosixFileSource&) = delete;

  // Unreadable when the file is missing, a folder or cannot be read.
  pcd::Error open(const std::string& path);
  void close();
  bool isOpen() const { return file_ >= 0; }

  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, void* dst, size_t n) override;

  // Why the last open or read failed: the system's error number, and whether the name is
  // that of a folder.
  int systemError() const { return systemError_; }
  bool isFolder() const { return isFolder_; }

 private:
  pcd::Error failed(int code);

  int file_ = -1;
  uint64_t size_ = 0;
  int systemError_ = 0;
  bool isFolder_ = false;
};
