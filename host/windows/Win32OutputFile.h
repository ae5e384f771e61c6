#pragma once
// An output written through Win32: the temporary file is marked for deletion until it is
// renamed into place, so that it goes when the object is destroyed and also when the
// process ends in any other way.
#include <windows.h>

#include <cstddef>
#include <string>

#include "OutputFile.h"

class Win32OutputFile final : public OutputFile {
 public:
  Win32OutputFile() = default;
  ~Win32OutputFile() override { discard(); }
  Win32OutputFile(const Win32OutputFile&) = delete;
  Win32OutputFile& operator=(const Win32OutputFile&) = delete;

  bool create(const std::string& output, std::string& error) override;
  bool write(const void* data, size_t bytes, std::string& error) override;
  // Renames the finished file to the output through its handle.
  bool commit(bool replace, std::string& error) override;

 private:
  void discard();

  std::string output_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

// Ends the process with status at once, but not while a temporary file is not marked for
// deletion (just created, or unmarked for its rename): none is left behind. An end by other
// means (TerminateProcess, a SIGTERM or SIGKILL through Wine) may meet a file between its
// creation and its mark, and leave it, empty.
void endProcessLeavingNoTemporary(UINT status);
