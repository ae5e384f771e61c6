/*
 * Fetches both settings from the environment as strings and leaves their parsing to
 * pcd::readSettings.
 */
#include "Settings.h"

#include <windows.h>

#include <vector>

namespace {

// "" when the variable is unset, which means the same as empty: the default.
std::string environmentValue(const char* name) {
  std::vector<char> buffer(64);
  for (;;) {
    const DWORD length = GetEnvironmentVariableA(name, buffer.data(), static_cast<DWORD>(buffer.size()));
    // On success length leaves out the terminator; when the buffer is too small it includes it. A
    // value of 100 characters first gives 101, the buffer grows to 101, and the next call returns
    // 100, which fits.
    if (length < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(length);
  }
}

}  // namespace

pcd::Error readSettings(pcd::Settings& settings, std::string& badHighlights) {
  const std::string resolution = environmentValue(pcd::kResolutionSetting);
  const std::string highlights = environmentValue(pcd::kHighlightsSetting);
  const pcd::Error error = pcd::readSettings(resolution.c_str(), highlights.c_str(), settings);
  if (error != pcd::Error::Ok) badHighlights = highlights;
  return error;
}
