#include "PosixStream.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

PosixStream::PosixStream(int descriptor) : descriptor_(descriptor), terminal_(isatty(descriptor) == 1) {}

size_t PosixStream::columns() const {
  winsize size{};
  if (!terminal_ || ioctl(descriptor_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return kDefaultColumns;
  return size.ws_col;
}

void PosixStream::write(const std::string& text) const {
  // A reader that went away (a closed pipe, SIGPIPE ignored) ends the writing, for nothing
  // else can be done.
  for (size_t at = 0; at < text.size();) {
    const ssize_t written = ::write(descriptor_, text.data() + at, text.size() - at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    at += static_cast<size_t>(written);
  }
}
