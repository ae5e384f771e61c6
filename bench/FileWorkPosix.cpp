/*
 * Reads the input into the caller's buffer, each chunk overwriting the last, and gives the output
 * its final name only once it is completely written and closed.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "FileWork.h"

const char kPathSeparator = '/';

namespace {

bool writeAll(int file, const char* at, size_t bytes) {
  while (bytes > 0) {
    // write may accept only part of the data, so the rest is offered again.
    const ssize_t written = write(file, at, bytes);
    if (written <= 0) return false;
    at += written;
    bytes -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

bool doFileWork(const std::string& inputPath, const std::string& outputPath,
                std::vector<char>& input, const std::vector<char>& output) {
  const int in = open(inputPath.c_str(), O_RDONLY);
  if (in < 0) return false;
  ssize_t got = 0;
  while ((got = read(in, input.data(), input.size())) > 0) {
  }
  close(in);
  if (got < 0) return false;

  const std::string temporary = outputPath + ".tmp";
  // O_EXCL makes an existing temporary file a failure.
  const int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (out < 0) return false;
  const bool written = writeAll(out, output.data(), output.size());
  // Closed even after a failed write; an error here also prevents the rename.
  const bool closed = close(out) == 0;
  if (written && closed && std::rename(temporary.c_str(), outputPath.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}
