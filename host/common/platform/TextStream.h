#pragma once
// Standard output or standard error as pcd2bmp writes them. Texts are UTF-8: the native
// program's names are bytes the system hands over, and the Windows program's manifest makes
// UTF-8 its code page.
#include <cstddef>
#include <string>

// The width assumed when the stream is no terminal, or the terminal does not tell.
constexpr size_t kDefaultColumns = 80;

class TextStream {
 public:
  virtual ~TextStream() = default;

  virtual bool isTerminal() const = 0;
  // The terminal's width now (it may change between calls).
  virtual size_t columns() const = 0;
  // Written at once, whole; a reader that went away ends the writing.
  virtual void write(const std::string& text) const = 0;
};
