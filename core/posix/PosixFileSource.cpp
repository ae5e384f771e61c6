#include "PosixFileSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

pcd::Error PosixFileSource::failed(int code) {
  systemError_ = code;
  return pcd::Error::Unreadable;
}

pcd::Error PosixFileSource::open(const std::string& path) {
  close();
  isFolder_ = false;
  file_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file_ < 0) return failed(errno);
  struct stat status;
  if (fstat(file_, &status) != 0) return failed(errno);
  // A folder opens for reading here, unlike on Windows, and fails at the first read.
  if (S_ISDIR(status.st_mode)) {
    isFolder_ = true;
    return failed(EISDIR);
  }
  size_ = static_cast<uint64_t>(status.st_size);
  return pcd::Error::Ok;
}

void PosixFileSource::close() {
  if (file_ >= 0) ::close(file_);
  file_ = -1;
  size_ = 0;
}

bool PosixFileSource::read(uint64_t offset, void* dst, size_t n) {
  if (offset > size_ || n > size_ - offset) return false;
  auto* out = static_cast<uint8_t*>(dst);
  while (n > 0) {
    const ssize_t got = pread(file_, out, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      systemError_ = errno;
      return false;
    }
    if (got == 0) {
      // The file ended early: it shrank after it was opened.
      systemError_ = 0;
      return false;
    }
    out += got;
    offset += static_cast<uint64_t>(got);
    n -= static_cast<size_t>(got);
  }
  return true;
}
