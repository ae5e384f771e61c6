#pragma once
// An output written through POSIX calls. The temporary file has no name where the file
// system allows it (O_TMPFILE): it is linked into place on commit, and goes with the
// process however that ends. Elsewhere it has a hidden name in the output's folder,
// removed on every exit path: by the destructor, and by endProcessLeavingNoTemporary.
#include <string>

#include "OutputFile.h"

class PosixOutputFile final : public OutputFile {
 public:
  enum class Temporary { Unnamed, Named };

  // Unnamed falls back to Named where the file system has no unnamed files.
  explicit PosixOutputFile(Temporary kind = Temporary::Unnamed) : kind_(kind) {}
  ~PosixOutputFile() override { discard(); }
  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

  bool create(const std::string& output, std::string& error) override;
  bool write(const void* data, size_t bytes, std::string& error) override;
  // Allocates the room where the file system can (fallocate), the size left to the writes.
  void expectBytes(uint64_t bytes) override;
  bool commit(bool replace, std::string& error) override;

  // The temporary's name while it has one, for tests; "" otherwise.
  const std::string& temporaryName() const { return temporary_; }

 private:
  bool createNamed(const std::string& folder, std::string& error);
  bool commitUnnamed(bool replace);
  bool commitNamed(bool replace);
  void discard();

  Temporary kind_;
  std::string output_;
  std::string temporary_;  // the named temporary's name
  int file_ = -1;
};

// Ends the process with status at once, removing every named temporary first; unnamed ones
// go with the process.
[[noreturn]] void endProcessLeavingNoTemporary(int status);
