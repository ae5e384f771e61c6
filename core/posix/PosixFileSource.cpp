#include "PosixFileSource.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <linux/fs.h>

#include "SystemError.h"

namespace {

pcd::FileKind kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return pcd::FileKind::Folder;
  if (S_ISFIFO(mode)) return pcd::FileKind::Fifo;
  if (S_ISSOCK(mode)) return pcd::FileKind::Socket;
  if (S_ISCHR(mode)) return pcd::FileKind::CharacterDevice;
  return pcd::FileKind::File;
}

}  // namespace

pcd::Error PosixFileSource::failed(int code) {
  systemError_ = code;
  return pcd::Error::Unreadable;
}

pcd::Error PosixFileSource::open(const std::string& path) {
  close();
  kind_ = pcd::FileKind::File;
  // Without O_NONBLOCK the open of a FIFO waits for a writer; with it, the open returns and
  // fstat tells what was opened before anything is read.
  file_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (file_ < 0) {
    const int code = errno;
    struct stat status;
    // A socket cannot be opened at all (ENXIO): say what it is.
    if (::stat(path.c_str(), &status) == 0) kind_ = kindOf(status.st_mode);
    return failed(code);
  }
  struct stat status;
  if (fstat(file_, &status) != 0) return failed(errno);
  kind_ = kindOf(status.st_mode);
  if (kind_ != pcd::FileKind::File) {
    close();
    return failed(0);
  }
  if (S_ISBLK(status.st_mode)) {
    uint64_t bytes = 0;
    if (ioctl(file_, BLKGETSIZE64, &bytes) != 0) return failed(errno);
    size_ = bytes;
  } else {
    size_ = static_cast<uint64_t>(status.st_size);
  }
  // Reads of a file or a drive then block as usual.
  fcntl(file_, F_SETFL, fcntl(file_, F_GETFL) & ~O_NONBLOCK);
  return pcd::Error::Ok;
}

std::string PosixFileSource::reason(const char* endedEarly) const {
  if (kind_ != pcd::FileKind::File) return pcd::notAFileReason(kind_);
  return systemError_ != 0 ? systemErrorText(systemError_) : endedEarly;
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
