#pragma once
// An image pac from a disc image, written to a file of its own for the format module, which
// opens files by name: in the system's folder for temporary files, removed when the image
// is closed. The module's library opens it without sharing deletion, so it cannot be marked
// for deletion while open; a process ended at once may leave it there.
#include <string>

#include "pcd/ByteSource.h"

class TempPacFile {
 public:
  TempPacFile() = default;
  ~TempPacFile() { remove(); }
  TempPacFile(const TempPacFile&) = delete;
  TempPacFile& operator=(const TempPacFile&) = delete;

  // Writes the bytes into a new temporary file; false with the reason.
  bool write(pcd::ByteSource& bytes, std::string& error);
  const std::string& path() const { return path_; }
  void remove();

 private:
  std::string path_;
};
