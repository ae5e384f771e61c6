/*
 * Turns a system error code into a text that is never empty.
 */
#include "Win32Error.h"

std::string win32ErrorText(DWORD code) {
  char text[256];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, text, sizeof text, nullptr);
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) --length;
  // FormatMessageA returns 0 when it has no message or the buffer is too small.
  if (length == 0) return "system error " + std::to_string(code);
  return std::string(text, length);
}
