/*
 * Finds the program, its module and the samples through environment variables.
 */
#include "Product.h"

#include <algorithm>

namespace {

std::string fromEnvironment(const char* name) {
  char value[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA(name, value, MAX_PATH);
  // The call returns 0 for an unset variable and the size needed for one too long; both give an
  // empty path.
  std::string path(value, length < MAX_PATH ? length : 0);
  // moduleFolder cuts at the last backslash, so slashes must be turned first.
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace

std::string programPath() { return fromEnvironment("PCD2BMP_PROGRAM"); }

std::string moduleFolder() {
  const std::string program = programPath();
  return program.substr(0, program.find_last_of('\\'));
}

std::string samplePath(const std::string& name) {
  return fromEnvironment("PCD_SAMPLES_DIR") + "\\" + name;
}

// Loaded on the first call and kept; the flag has the module's own folder searched for its
// imports.
HMODULE productModule() {
  static const HMODULE module = LoadLibraryExA((moduleFolder() + "\\PX31PCD.dil").c_str(), nullptr,
                                               LOAD_WITH_ALTERED_SEARCH_PATH);
  return module;
}

std::string moduleString(UINT id) {
  char text[256];
  const int length = LoadStringA(productModule(), id, text, sizeof text);
  return std::string(text, length > 0 ? length : 0);
}
