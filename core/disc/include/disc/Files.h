// The files of a disc image, opened by the program that reads it: POSIX files natively,
// Win32 files on Windows, memory in the tests and the fuzzer.
#pragma once

#include <memory>
#include <string>

#include "pcd/ByteSource.h"

namespace disc {

class Files {
 public:
  virtual ~Files() = default;
  // The file, open for reading from any thread that owns the returned source; null with the
  // system's reason in error.
  virtual std::unique_ptr<pcd::ByteSource> open(const std::string& path, std::string& error) const = 0;
};

// A file a CUE or CloneCD sheet names: relative to the sheet's folder unless absolute.
std::string besideSheet(const std::string& sheet, const std::string& name);

}  // namespace disc
