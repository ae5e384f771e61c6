/*
 * Settles the value of PCDLIB_RESOLUTION for this process, taking the option as given and checking
 * only a value found in the environment.
 */
#include "Resolution.h"

#include <windows.h>

#include "pcd/level.h"

namespace {

constexpr char kVariable[] = "PCDLIB_RESOLUTION";

// The variable's value; empty when it is unset or empty.
std::string foundValue() {
  const DWORD length = GetEnvironmentVariableA(kVariable, nullptr, 0);
  if (length == 0) return {};
  std::string value(length, '\0');
  const DWORD written = GetEnvironmentVariableA(kVariable, &value[0], length);
  // A result of length or more means the value grew between the two calls and was not copied, so
  // it counts as empty.
  value.resize(written < length ? written : 0);
  return value;
}

}  // namespace

std::string applyResolution(const std::string& option) {
  std::string level = option;
  if (level.empty()) {
    level = foundValue();
    pcd::Level parsed;
    if (!level.empty() && !pcd::parseLevel(level.c_str(), parsed))
      return std::string(kVariable) + "=" + level + " is no level: use one of " + pcd::levelNames();
  }
  SetEnvironmentVariableA(kVariable, level.empty() ? "max" : level.c_str());
  return {};
}
