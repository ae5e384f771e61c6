#pragma once
// An output being written: a temporary file in the output's folder that becomes the output
// only on commit(). A failed or interrupted conversion leaves no partial file and never
// touches an existing output; how the platform makes sure of that is its own.
#include <cstddef>
#include <cstdint>
#include <string>

class OutputFile {
 public:
  virtual ~OutputFile() = default;  // discards an uncommitted file

  // Each returns false with the reason on failure.
  virtual bool create(const std::string& output, std::string& error) = 0;
  virtual bool write(const void* data, size_t bytes, std::string& error) = 0;
  // A hint before the writes: the file will hold this many bytes. The platform may set room
  // aside at once, which costs the file system less than finding it write by write.
  virtual void expectBytes(uint64_t) {}
  // The finished file becomes the output; replace allows an existing output to go.
  virtual bool commit(bool replace, std::string& error) = 0;
};
