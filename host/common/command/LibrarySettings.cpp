/*
 * Fills the run's library settings by asking, for each in turn, the command line's choice, then
 * its environment variable, and leaving the library's default where both are silent.
 */
#include "LibrarySettings.h"

namespace {

// The choice when there is one, else the variable's value when it is set and parses; the
// reason when it does not: "... is no KIND: use " and what the setting takes.
template <typename Value>
std::string choose(const std::optional<Value>& choice, const Process& process, const char* variable,
                   const char* kind, bool (*parse)(const char*, Value&), const std::string& takes, Value& value) {
  if (choice) {
    value = *choice;
    return {};
  }
  const std::string found = process.environment(variable);
  // An empty variable counts as unset, and value then keeps the default it came in with; otherwise
  // parse itself writes value, so nothing is left to do when it succeeds.
  if (found.empty() || parse(found.c_str(), value)) return {};
  return std::string(variable) + "=" + found + " is no " + kind + ": use " + takes;
}

}  // namespace

std::string oneOf(const char* names) { return std::string("one of ") + names; }

std::string settingsForRun(const SettingChoices& chosen, const Process& process, pcd::Settings& settings) {
  settings = pcd::Settings{};
  pcd::OutputColour& colour = settings.colour;
  // The braced list runs all five choose calls before the loop's first pass. With several wrong
  // variables the first in this order is reported, and the settings that did parse are filled all
  // the same.
  for (const std::string& error :
       {choose(chosen.level, process, pcd::kResolutionSetting, "level", pcd::parseLevel, oneOf(pcd::levelNames()),
               settings.level),
        choose(chosen.rendering, process, pcd::kHighlightsSetting, "rendering", pcd::parseRendering,
               oneOf(pcd::renderingNames()), settings.rendering),
        choose(chosen.colour, process, pcd::kColourSetting, "colour space", pcd::parseColourSpace,
               oneOf(pcd::colourSpaceNames()), colour.space),
        choose(chosen.white, process, pcd::kWhiteSetting, "white", pcd::parseWhite, oneOf(pcd::whiteNames()),
               colour.white),
        choose(chosen.exposure, process, pcd::kExposureSetting, "exposure", pcd::parseExposure,
               std::string(pcd::exposureRange()), colour.exposure)}) {
    if (!error.empty()) return error;
  }
  return {};
}
