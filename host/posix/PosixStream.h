#pragma once
// Standard output or standard error of the native program: UTF-8 bytes as they are, written
// at once with write(2); the terminal's width from the terminal itself.
#include "TextStream.h"

class PosixStream final : public TextStream {
 public:
  explicit PosixStream(int descriptor);  // 1 or 2

  bool isTerminal() const override { return terminal_; }
  size_t columns() const override;
  void write(const std::string& text) const override;

 private:
  int descriptor_;
  bool terminal_;
};
