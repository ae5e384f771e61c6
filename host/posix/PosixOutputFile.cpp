#include "PosixOutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>

#include "SystemError.h"

namespace {

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The named temporaries that exist, so that an end at once can remove them. Held while one
// is created, renamed or removed, and for good by endProcessLeavingNoTemporary.
std::mutex& namedLock() {
  static std::mutex lock;
  return lock;
}
std::set<std::string>& namedTemporaries() {
  static std::set<std::string> names;
  return names;
}

// Numbers for temporary names: different for every call in this process, and from the
// process id on, so that other processes writing to the same folder seldom meet them.
unsigned nextUnique() {
  static std::atomic<unsigned> next{static_cast<unsigned>(getpid()) * 7919u};
  return next++;
}

// A hidden name beside the output, for a temporary.
std::string temporaryBeside(const std::string& output) {
  const size_t slash = output.find_last_of('/');
  return (slash == std::string::npos ? "" : output.substr(0, slash + 1)) + ".pcd2bmp-" +
         std::to_string(nextUnique()) + ".tmp";
}

// An unnamed file gets a name through its entry in /proc; without /proc, AT_EMPTY_PATH
// links the descriptor itself where the process may.
bool linkUnnamed(int file, const std::string& name) {
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", file);
  if (linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT || access("/proc/self/fd", F_OK) == 0) return false;
  return linkat(file, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

// Renames from to to, unless to exists. Where the file system cannot say so in the rename,
// a link does the same, since it never takes the place of an existing file.
bool placeNew(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  if (link(from.c_str(), to.c_str()) != 0) return false;
  unlink(from.c_str());
  return true;
}

}  // namespace

void endProcessLeavingNoTemporary(int status) {
  namedLock().lock();
  for (const std::string& name : namedTemporaries()) unlink(name.c_str());
  _exit(status);
}

bool PosixOutputFile::create(const std::string& output, std::string& error) {
  discard();
  output_ = output;
  const std::string folder = folderOf(output);
  if (kind_ == Temporary::Unnamed) {
    file_ = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (file_ >= 0) return true;
    // The file system (or the kernel) has no unnamed files.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      error = "cannot create a file in " + folder + ": " + systemErrorText(errno);
      return false;
    }
    kind_ = Temporary::Named;
  }
  return createNamed(folder, error);
}

bool PosixOutputFile::createNamed(const std::string& folder, std::string& error) {
  int failure = EEXIST;
  for (unsigned tries = 0; tries < 100 && failure == EEXIST; ++tries) {
    const std::string name = temporaryBeside(output_);
    const std::lock_guard<std::mutex> guard(namedLock());
    file_ = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (file_ >= 0) {
      temporary_ = name;
      namedTemporaries().insert(name);
      return true;
    }
    failure = errno;
  }
  error = "cannot create a file in " + folder + ": " + systemErrorText(failure);
  return false;
}

void PosixOutputFile::expectBytes(uint64_t bytes) {
  // A file system without it writes as before; WebAssembly's C library has none.
#ifndef __EMSCRIPTEN__
  if (bytes > 0) fallocate(file_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes));
#else
  static_cast<void>(bytes);
#endif
}

bool PosixOutputFile::write(const void* data, size_t bytes, std::string& error) {
  const auto* at = static_cast<const char*>(data);
  while (bytes > 0) {
    const ssize_t written = ::write(file_, at, bytes);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = "cannot write " + output_ + ": " + systemErrorText(written < 0 ? errno : ENOSPC);
      return false;
    }
    at += written;
    bytes -= static_cast<size_t>(written);
  }
  return true;
}

bool PosixOutputFile::commit(bool replace, std::string& error) {
  // Not flushed to disk first: that guards only against a system crash, which leaves the
  // input to convert again, and it costs more than the conversion itself.
  const bool placed = kind_ == Temporary::Unnamed ? commitUnnamed(replace) : commitNamed(replace);
  const int placeError = errno;
  const bool closed = ::close(file_) == 0;
  const int closeError = errno;
  file_ = -1;
  if (!placed || !closed) {
    error = "cannot write " + output_ + ": " + systemErrorText(placed ? closeError : placeError);
    return false;
  }
  return true;
}

bool PosixOutputFile::commitUnnamed(bool replace) {
  if (linkUnnamed(file_, output_)) return true;
  if (errno != EEXIST || !replace) return false;
  // Linked to a name of its own first, then renamed over the output in one step; the lock
  // keeps an end at once from coming in between.
  for (unsigned tries = 0; tries < 100; ++tries) {
    const std::string name = temporaryBeside(output_);
    const std::lock_guard<std::mutex> guard(namedLock());
    if (!linkUnnamed(file_, name)) {
      if (errno == EEXIST) continue;
      return false;
    }
    const bool renamed = rename(name.c_str(), output_.c_str()) == 0;
    const int failure = errno;
    if (!renamed) unlink(name.c_str());
    errno = failure;
    return renamed;
  }
  errno = EEXIST;
  return false;
}

bool PosixOutputFile::commitNamed(bool replace) {
  const std::lock_guard<std::mutex> guard(namedLock());
  const bool placed = replace ? rename(temporary_.c_str(), output_.c_str()) == 0 : placeNew(temporary_, output_);
  const int failure = errno;
  if (placed) {
    namedTemporaries().erase(temporary_);
    temporary_.clear();
  }
  errno = failure;
  return placed;
}

void PosixOutputFile::discard() {
  if (file_ >= 0) ::close(file_);
  file_ = -1;
  if (temporary_.empty()) return;
  const std::lock_guard<std::mutex> guard(namedLock());
  unlink(temporary_.c_str());
  namedTemporaries().erase(temporary_);
  temporary_.clear();
}
