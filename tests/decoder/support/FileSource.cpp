/*
 * Serves byte ranges of a regular file with positioned reads, so calls share no file position, and
 * keeps the size found at opening.
 */
#include "FileSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pcd::test {

bool FileSource::open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  size_ = static_cast<uint64_t>(status.st_size);
  return true;
}

FileSource::~FileSource() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileSource::read(uint64_t offset, void* dst, size_t n) {
  auto* out = static_cast<char*>(dst);
  while (n > 0) {
    const ssize_t got = ::pread(fd_, out, n, static_cast<off_t>(offset));
    // A short pread just goes round the loop again; zero means the range runs past the file's end
    // and fails.
    if (got <= 0) return false;
    out += got;
    offset += static_cast<uint64_t>(got);
    n -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace pcd::test
