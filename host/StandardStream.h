#pragma once
// Standard output or standard error as pcd2bmp writes them: a console gets the text as
// UTF-16 characters, so that names show as they were typed; a pipe or a file gets UTF-8
// bytes with LF line ends, written at once (no C runtime buffer, no CR LF translation).
#include <windows.h>

#include <cstddef>
#include <string>

// The width assumed when the stream is no console, or the console does not tell.
constexpr size_t kDefaultColumns = 80;

class StandardStream {
 public:
  explicit StandardStream(DWORD which);  // STD_OUTPUT_HANDLE or STD_ERROR_HANDLE

  bool isConsole() const { return console_; }
  // The console window's width now (it may change between calls).
  size_t columns() const;
  // text is in the process's code page.
  void write(const std::string& text) const;

 private:
  HANDLE handle_;
  bool console_;
};
