// The files of a disc image, opened by the program that reads it: POSIX files natively,
// Win32 files on Windows, memory in the tests and the fuzzer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pcd/ByteSource.h"

namespace disc {

class Files {
 public:
  virtual ~Files() = default;
  // The file, open for reading from any thread that owns the returned source; null with the
  // system's reason in error.
  virtual std::unique_ptr<pcd::ByteSource> open(const std::string& path, std::string& error) const = 0;
  // The names a folder holds ("" is the current folder), for a sheet's file named in
  // another letter case; false where the folder cannot be listed (files in memory have none).
  virtual bool listFolder(const std::string& folder, std::vector<std::string>& names) const = 0;
};

// A file that a CUE sheet names, found as the users of dumping tools expect and always in
// the sheet's folder: the name beside the sheet (a relative path that stays in the folder),
// then that name in another letter case, then the last part of the name (after / or \, as
// an absolute path or one written on another machine has it) beside the sheet, in its case
// and then in another. The file open with its path in found; else null, and error says why:
// the system's reason for the one name tried (found then names it), or the names tried and
// the last reason (found is then "").
std::unique_ptr<pcd::ByteSource> openSheetFile(const Files& files, const std::string& sheet, const std::string& name,
                                               std::string& found, std::string& error);

}  // namespace disc
