/*
 * Defines the five settings as tables of variable, message word, fallback and parser, and picks
 * each one's value for the run. resolveSetting works from the table alone, so a setting with these
 * same parts needs no code of its own there.
 */
#include "LibrarySettings.h"

#include "pcd/colour_space.h"
#include "pcd/level.h"
#include "pcd/rendering.h"
#include "pcd/settings.h"

namespace {

// Whether the setting's parser takes the value.
template <typename Value, bool (*parse)(const char*, Value&)>
bool known(const char* value) {
  // Only the parser's verdict matters; the parsed value is dropped. With the parser as a template
  // argument, each instance is a plain function that fits the known pointer.
  Value parsed;
  return parse(value, parsed);
}

}  // namespace

const LibrarySetting kResolutionSetting{pcd::kResolutionSetting, "level", "max", known<pcd::Level, pcd::parseLevel>,
                                        pcd::levelNames, true};
const LibrarySetting kHighlightsSetting{pcd::kHighlightsSetting, "rendering", "keep",
                                        known<pcd::Rendering, pcd::parseRendering>, pcd::renderingNames, true};
const LibrarySetting kColourSetting{pcd::kColourSetting, "colour space", "srgb",
                                    known<pcd::ColourSpace, pcd::parseColourSpace>, pcd::colourSpaceNames, true};
const LibrarySetting kWhiteSetting{pcd::kWhiteSetting, "white", "d65", known<pcd::White, pcd::parseWhite>,
                                   pcd::whiteNames, true};
// The names function gives a range rather than a list, so listed is false and the message leaves
// out "one of".
const LibrarySetting kExposureSetting{pcd::kExposureSetting, "exposure", "0", known<double, pcd::parseExposure>,
                                      pcd::exposureRange, false};

std::string resolveSetting(const LibrarySetting& setting, const std::string& option, const std::string& found,
                           std::string& value) {
  // An empty variable counts as unset. value is filled in even when a reason is returned.
  value = !option.empty() ? option : !found.empty() ? found : setting.fallback;
  // A bad variable matters only when it would be used: an option overrides it unseen. The option
  // itself is not tested here, so callers must pass a known one.
  if (option.empty() && !found.empty() && !setting.known(found.c_str()))
    return std::string(setting.variable) + "=" + found + " is no " + setting.kind + ": use " +
           (setting.listed ? "one of " : "") + setting.names();
  return {};
}
