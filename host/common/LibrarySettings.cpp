/*
 * Holds the two settings and picks each one's value for the run. The small checks keep only the
 * yes or no of the core's parsers, so that a setting can carry them as plain function pointers
 * beside its name list.
 */
#include "LibrarySettings.h"

#include "pcd/level.h"
#include "pcd/rendering.h"
#include "pcd/settings.h"

namespace {

bool knownLevel(const char* value) {
  pcd::Level level;
  return pcd::parseLevel(value, level);
}

bool knownRendering(const char* value) {
  pcd::Rendering rendering;
  return pcd::parseRendering(value, rendering);
}

}  // namespace

const LibrarySetting kResolutionSetting{pcd::kResolutionSetting, "level", "max", knownLevel, pcd::levelNames};
const LibrarySetting kHighlightsSetting{pcd::kHighlightsSetting, "rendering", "keep", knownRendering,
                                        pcd::renderingNames};

std::string resolveSetting(const LibrarySetting& setting, const std::string& option, const std::string& found,
                           std::string& value) {
  value = !option.empty() ? option : !found.empty() ? found : setting.fallback;
  // The variable's value is checked only when it is used: a given option hides even a mistyped
  // one. value is set by then, error or not.
  if (option.empty() && !found.empty() && !setting.known(found.c_str()))
    return std::string(setting.variable) + "=" + found + " is no " + setting.kind + ": use one of " + setting.names();
  return {};
}
