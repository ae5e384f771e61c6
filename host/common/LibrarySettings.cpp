#include "LibrarySettings.h"

#include "pcd/colour_space.h"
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

bool knownSpace(const char* value) {
  pcd::ColourSpace space;
  return pcd::parseColourSpace(value, space);
}

bool knownWhite(const char* value) {
  pcd::White white;
  return pcd::parseWhite(value, white);
}

bool knownExposure(const char* value) {
  double exposure;
  return pcd::parseExposure(value, exposure);
}

}  // namespace

const LibrarySetting kResolutionSetting{pcd::kResolutionSetting, "level", "max", knownLevel, pcd::levelNames, true};
const LibrarySetting kHighlightsSetting{pcd::kHighlightsSetting, "rendering", "keep", knownRendering,
                                        pcd::renderingNames, true};
const LibrarySetting kColourSetting{pcd::kColourSetting, "colour space", "srgb", knownSpace, pcd::colourSpaceNames,
                                    true};
const LibrarySetting kWhiteSetting{pcd::kWhiteSetting, "white", "d65", knownWhite, pcd::whiteNames, true};
const LibrarySetting kExposureSetting{pcd::kExposureSetting, "exposure", "0", knownExposure, pcd::exposureRange,
                                      false};

std::string resolveSetting(const LibrarySetting& setting, const std::string& option, const std::string& found,
                           std::string& value) {
  value = !option.empty() ? option : !found.empty() ? found : setting.fallback;
  if (option.empty() && !found.empty() && !setting.known(found.c_str()))
    return std::string(setting.variable) + "=" + found + " is no " + setting.kind + ": use " +
           (setting.listed ? "one of " : "") + setting.names();
  return {};
}
