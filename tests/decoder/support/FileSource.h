// A native file as a byte source, for tests that start from a path.
#pragma once

#include <string>

#include "pcd/ByteSource.h"

namespace pcd::test {

class FileSource final : public ByteSource {
 public:
  FileSource() = default;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  // False unless path names a regular file that can be opened for reading.
  bool open(const std::string& path);
  ~FileSource() override;

  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, void* dst, size_t n) override;

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
};

}  // namespace pcd::test
