/*
 * Turns setting texts into typed settings, starting from the defaults, and lists the choices for a
 * setting. Null or empty texts leave the default.
 */
#include "pcd/Settings.h"

#include <cstring>

namespace pcd {

namespace {

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

Error readSettings(const SettingValues& values, Settings& settings, const char** rejected) {
  settings = Settings{};
  // The result is ignored, so a resolution that does not parse is never reported as rejected.
  if (values.resolution != nullptr) parseLevel(values.resolution, settings.level);
  const char* refused = nullptr;
  // The chain stops at the first refusal and names only that setting; values parsed before it stay
  // in settings.
  if (isSet(values.highlights) && !parseRendering(values.highlights, settings.rendering)) {
    refused = kHighlightsSetting;
  } else if (isSet(values.colour) && !parseColourSpace(values.colour, settings.colour.space)) {
    refused = kColourSetting;
  } else if (isSet(values.white) && !parseWhite(values.white, settings.colour.white)) {
    refused = kWhiteSetting;
  } else if (isSet(values.exposure) && !parseExposure(values.exposure, settings.colour.exposure)) {
    refused = kExposureSetting;
  }
  if (refused == nullptr) return Error::Ok;
  if (rejected != nullptr) *rejected = refused;
  return Error::BadSetting;
}

// Takes a non-null name; one that matches none of the four gets the rendering names.
const char* settingChoices(const char* variable) {
  if (std::strcmp(variable, kColourSetting) == 0) return colourSpaceNames();
  if (std::strcmp(variable, kWhiteSetting) == 0) return whiteNames();
  if (std::strcmp(variable, kExposureSetting) == 0) return exposureRange();
  if (std::strcmp(variable, kResolutionSetting) == 0) return levelNames();
  return renderingNames();
}

}  // namespace pcd
