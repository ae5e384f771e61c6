#pragma once
// An image pac or a disc image's file opened read-only, read with pread(2), for the decoder
// core and the disc reader.
#include <string>

#include "pcd/ByteSource.h"
#include "pcd/Error.h"
#include "pcd/Reasons.h"

class PosixFileSource final : public pcd::ByteSource {
 public:
  PosixFileSource() = default;
  ~PosixFileSource() override { close(); }
  PosixFileSource(const PosixFileSource&) = delete;
  PosixFileSource& operator=(const PosixFileSource&) = delete;

  // Unreadable when the file is missing, cannot be read, or is no file nor block device (a
  // folder, a FIFO, a terminal): those are refused without blocking.
  pcd::Error open(const std::string& path);
  void close();
  bool isOpen() const { return file_ >= 0; }

  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, void* dst, size_t n) override;

  // Why the last open or read failed: the system's error number, and what the name names
  // when it is no file.
  int systemError() const { return systemError_; }
  pcd::FileKind kind() const { return kind_; }
  // The system's text, or notAFileReason's; endedEarly where a read found the file shorter.
  std::string reason(const char* endedEarly) const;

 private:
  pcd::Error failed(int code);

  int file_ = -1;
  uint64_t size_ = 0;
  int systemError_ = 0;
  pcd::FileKind kind_ = pcd::FileKind::File;
};
