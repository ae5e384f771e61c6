/*
 * Collects the settings from the process's environment and hands them to the portable parser,
 * which fills settings or names the variable it refuses.
 */
#include "Settings.h"

#include <windows.h>

#include <vector>

namespace {

// "" when the variable is unset, which means the same as empty: the default.
std::string environmentValue(const char* name) {
  std::vector<char> buffer(64);
  for (;;) {
    // When the value fits, the result is its length without the terminator; otherwise it is the
    // size needed with it. A 64-character value gives 65, the buffer grows to 65 and the next call
    // returns 64. It loops because the value may grow between calls.
    const DWORD length = GetEnvironmentVariableA(name, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(length);
  }
}

}  // namespace

pcd::Error readSettings(pcd::Settings& settings, RejectedSetting& rejected) {
  const std::string resolution = environmentValue(pcd::kResolutionSetting);
  const std::string highlights = environmentValue(pcd::kHighlightsSetting);
  const std::string colour = environmentValue(pcd::kColourSetting);
  const std::string white = environmentValue(pcd::kWhiteSetting);
  const std::string exposure = environmentValue(pcd::kExposureSetting);
  pcd::SettingValues values;
  // values holds bare pointers, so the strings above must outlive the parse.
  values.resolution = resolution.c_str();
  values.highlights = highlights.c_str();
  values.colour = colour.c_str();
  values.white = white.c_str();
  values.exposure = exposure.c_str();
  const pcd::Error error = pcd::readSettings(values, settings, &rejected.variable);
  if (error != pcd::Error::Ok) rejected.value = environmentValue(rejected.variable);
  return error;
}
