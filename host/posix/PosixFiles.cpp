/*
 * Works on files by name through POSIX calls, keeping no state between calls. The methods that
 * take an error string return false on failure, with the reason in it. comparableName is the
 * involved part: it knows an existing file by its identity, a missing one by a path tidied through
 * absolute and lexicallyNormal.
 */
#include "PosixFiles.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "PosixFileSource.h"
#include "PosixOutputFile.h"
#include "SystemError.h"

namespace {

std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char folder[PATH_MAX];
  return getcwd(folder, sizeof folder) ? std::string(folder) + "/" + path : path;
}

// "/a/./b//../c" as "/a/c": the names alone, without asking the file system.
std::string lexicallyNormal(const std::string& path) {
  std::vector<std::string> names;
  for (size_t at = 0; at <= path.size();) {
    // After the last slash find gives npos; cut to the size, it lets end + 1 step past the end and
    // stop the loop, where npos + 1 would wrap to 0 and start over.
    const size_t end = std::min(path.find('/', at), path.size());
    const std::string name = path.substr(at, end - at);
    if (name == "..") {
      // At the root, .. stays there: /../a gives /a.
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    at = end + 1;
  }
  std::string normal;
  for (const std::string& name : names) normal += "/" + name;
  return normal.empty() ? "/" : normal;
}

}  // namespace

bool PosixFiles::exists(const std::string& path) const {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

bool PosixFiles::makeFolder(const std::string& path, std::string& error) const {
  if (mkdir(path.c_str(), 0777) == 0) return true;
  // Kept before isFolder runs, whose system calls may overwrite errno.
  const int failure = errno;
  if (isFolder(path)) return true;
  error = systemErrorText(failure);
  return false;
}

std::string PosixFiles::comparableName(const std::string& path) const {
  struct stat status;
  // The word in front keeps an identity apart from a path, which begins with / once normalised.
  if (stat(path.c_str(), &status) == 0)
    return "file " + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
  const std::string normal = lexicallyNormal(absolute(path));
  const size_t slash = normal.find_last_of('/');
  char folder[PATH_MAX];
  // With /tmp/link leading to /data, a missing /tmp/link/new.png gives /data/new.png. A name right
  // under the root has no folder to resolve, and where the folder is missing too the tidied path
  // stands.
  if (slash == 0 || !realpath(normal.substr(0, slash).c_str(), folder)) return normal;
  return std::string(folder) + normal.substr(slash);
}

bool PosixFiles::readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                           std::string& error) const {
  // Through the reader's own open, which refuses a FIFO or a terminal rather than wait on it.
  PosixFileSource file;
  if (file.open(path) != pcd::Error::Ok) {
    error = file.reason("the file ended early");
    return false;
  }
  // A file shorter than asked is no failure: 4096 bytes asked of a 100-byte file give 100.
  data.resize(static_cast<size_t>(std::min<uint64_t>(bytes, file.size())));
  if (file.read(0, data.data(), data.size())) return true;
  error = file.reason("the file ended early");
  return false;
}

bool PosixFiles::appendToFile(const std::string& path, const std::string& text, std::string& error) const {
  const int file = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (file < 0) {
    error = systemErrorText(errno);
    return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = write(file, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) {
      error = systemErrorText(errno);
      close(file);
      return false;
    }
    done += static_cast<size_t>(wrote);
  }
  // Checked because some file systems report a failed write only on close.
  if (close(file) == 0) return true;
  error = systemErrorText(errno);
  return false;
}

std::unique_ptr<OutputFile> PosixFiles::newOutputFile() const { return std::make_unique<PosixOutputFile>(); }
