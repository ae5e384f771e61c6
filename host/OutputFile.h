#pragma once
// An output being written: a temporary file in the output's folder that becomes the
// output only on commit(). Until then the file is marked for deletion, so that it goes when
// the object is destroyed and also when the process ends in any other way: a failed or
// interrupted conversion leaves no partial file and never touches an existing output.
#include <windows.h>

#include <cstddef>
#include <string>

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { discard(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Each call returns false with the reason on failure.
  bool create(const std::string& output, std::string& error);
  bool write(const void* data, size_t bytes, std::string& error);
  // Renames the finished file to the output; replace allows an existing output to go.
  bool commit(bool replace, std::string& error);

 private:
  void discard();

  std::string output_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

bool fileExists(const std::string& path);

// Ends the process with status at once, but not while a temporary file is not marked for
// deletion (just created, or unmarked for its rename): none is left behind. An end by other
// means (TerminateProcess, a SIGTERM or SIGKILL through Wine) may meet a file between its
// creation and its mark, and leave it, empty.
void endProcessLeavingNoTemporary(UINT status);
