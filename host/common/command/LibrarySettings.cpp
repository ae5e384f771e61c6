#include "LibrarySettings.h"

namespace {

// The variable's value, when it is set and names a value; the reason when it names none.
template <typename Value>
std::string fromVariable(const Process& process, const char* variable, const char* kind,
                         bool (*parse)(const char*, Value&), const char* (*names)(), Value& value) {
  const std::string found = process.environment(variable);
  if (found.empty() || parse(found.c_str(), value)) return {};
  return std::string(variable) + "=" + found + " is no " + kind + ": use one of " + names();
}

}  // namespace

std::string settingsForRun(std::optional<pcd::Level> level, std::optional<pcd::Rendering> rendering,
                           const Process& process, pcd::Settings& settings) {
  settings = pcd::Settings{};
  std::string error;
  if (level) {
    settings.level = *level;
  } else {
    error = fromVariable(process, pcd::kResolutionSetting, "level", pcd::parseLevel, pcd::levelNames, settings.level);
  }
  if (!error.empty()) return error;
  if (rendering) {
    settings.rendering = *rendering;
    return {};
  }
  return fromVariable(process, pcd::kHighlightsSetting, "rendering", pcd::parseRendering, pcd::renderingNames,
                      settings.rendering);
}
