#include "SystemError.h"

#include <cstring>

namespace {

// The GNU strerror_r returns the text, which may be a static one instead of the buffer; the
// XSI one (musl's, in the WebAssembly build) fills the buffer and returns 0.
[[maybe_unused]] const char* textOf(const char* gnu, const char*) { return gnu; }
[[maybe_unused]] const char* textOf(int xsi, const char* buffer) { return xsi == 0 ? buffer : "unknown error"; }

}  // namespace

std::string systemErrorText(int code) {
  char text[256];
  return textOf(strerror_r(code, text, sizeof text), text);
}
