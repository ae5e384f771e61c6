/*
 * Sends text to a standard handle in the form its receiver needs. The constructor asks once
 * whether the handle is a console, and that answer picks the path in write(). Both paths end in
 * one loop that copes with partial writes.
 */
#include "StandardStream.h"

#include "CodePage.h"

namespace {

bool isConsoleHandle(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != FALSE;
}

// Writes all of text through write(at, count, &written); a reader that went away (a closed
// pipe) ends the writing, for nothing else can be done.
template <typename Char, typename Write>
void writeAll(const std::basic_string<Char>& text, Write write) {
  DWORD written = 0;
  // A call may take only part: with 10 characters and 4 written, the next one starts at 4 and asks
  // for 6.
  for (size_t at = 0; at < text.size(); at += written) {
    if (!write(text.data() + at, static_cast<DWORD>(text.size() - at), &written) || written == 0)
      return;
  }
}

}  // namespace

StandardStream::StandardStream(DWORD which)
    : handle_(GetStdHandle(which)), console_(isConsoleHandle(handle_)) {}

size_t StandardStream::columns() const {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!console_ || !GetConsoleScreenBufferInfo(handle_, &info)) return kDefaultColumns;
  // Both edges lie inside the window: 0 to 79 is 80 columns.
  const int width = info.srWindow.Right - info.srWindow.Left + 1;
  return width > 0 ? static_cast<size_t>(width) : kDefaultColumns;
}

void StandardStream::write(const std::string& text) const {
  if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) return;
  if (console_) {
    writeAll(toWide(text), [this](const wchar_t* at, DWORD count, DWORD* written) {
      return WriteConsoleW(handle_, at, count, written, nullptr);
    });
    return;
  }
  std::string utf8;
  // Text already in UTF-8 goes out unchanged, as does text that cannot be converted.
  if (GetACP() == CP_UTF8 || !fromWide(toWide(text), CP_UTF8, utf8)) utf8 = text;
  writeAll(utf8, [this](const char* at, DWORD count, DWORD* written) {
    return WriteFile(handle_, at, count, written, nullptr);
  });
}
