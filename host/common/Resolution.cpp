/*
 * Picks the level by precedence and checks only the environment's value.
 */
#include "Resolution.h"

#include "pcd/level.h"
#include "pcd/settings.h"

std::string resolveLevel(const std::string& option, const std::string& found, std::string& level) {
  level = !option.empty() ? option : !found.empty() ? found : "max";
  pcd::Level parsed;
  // A given option hides the variable, so a wrong value there goes unreported.
  if (option.empty() && !found.empty() && !pcd::parseLevel(found.c_str(), parsed))
    return std::string(pcd::kResolutionSetting) + "=" + found + " is no level: use one of " + pcd::levelNames();
  return {};
}
