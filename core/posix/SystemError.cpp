#include "SystemError.h"

#include <cstring>

std::string systemErrorText(int code) {
  char text[256];
  // The GNU strerror_r, which may return a static text instead of filling the buffer.
  return strerror_r(code, text, sizeof text);
}
