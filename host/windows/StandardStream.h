#pragma once
// Standard output or standard error as pcd2bmp writes them: a console gets the text as
// UTF-16 characters, so that names show as they were typed; a pipe or a file gets UTF-8
// bytes with LF line ends, written at once (no C runtime buffer, no CR LF translation).
#include <windows.h>

#include <cstddef>
#include <string>

#include "TextStream.h"

class StandardStream final : public TextStream {
 public:
  explicit StandardStream(DWORD which);  // STD_OUTPUT_HANDLE or STD_ERROR_HANDLE

  bool isTerminal() const override { return console_; }
  // The console window's width.
  size_t columns() const override;
  // text is in the process's code page.
  void write(const std::string& text) const override;

 private:
  HANDLE handle_;
  bool console_;
};
