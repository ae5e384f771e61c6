#pragma once
// An output being written: a temporary file in the output's folder that becomes the
// output only on commit(). Destroyed without a commit, it is deleted, so a failed
// conversion leaves no partial file and never touches an existing output.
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
  std::string temporary_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

bool fileExists(const std::string& path);
