// The settings of our library, which whoever opens images reads from the process's
// environment: our PCDLIB32.dll and the native converter, so that both present the same rows
// for the same environment.
#pragma once

#include <cstdint>

#include "pcd/ColourSpace.h"
#include "pcd/Error.h"
#include "pcd/Level.h"
#include "pcd/Rendering.h"

namespace pcd {

constexpr char kResolutionSetting[] = "PCDLIB_RESOLUTION";
constexpr char kHighlightsSetting[] = "PCDLIB_HIGHLIGHTS";
constexpr char kColourSetting[] = "PCDLIB_COLOUR";
constexpr char kWhiteSetting[] = "PCDLIB_WHITE";
constexpr char kExposureSetting[] = "PCDLIB_EXPOSURE";

constexpr int8_t kHeaderRotation = -1;

struct Settings {
  Level level = Level::SixteenBase;  // which the open lowers to the highest a file offers
  Rendering rendering = Rendering::Keep;
  OutputColour colour;
  // A rotation code presented instead of each image pac's header's (an overview's
  // thumbnails all turned by it), for headers set wrongly; kHeaderRotation keeps the header's.
  // No variable sets it.
  int8_t rotation = kHeaderRotation;
  // The decoder's threads for one picture (Image::setThreads): the calling thread alone,
  // unless a program that reads through the core itself asks for more; no variable sets it.
  uint32_t threads = 1;
};

// The variables' values, null or empty where unset.
struct SettingValues {
  const char* resolution = nullptr;
  const char* highlights = nullptr;
  const char* colour = nullptr;
  const char* white = nullptr;
  const char* exposure = nullptr;
};

// A resolution that names no level leaves the highest; any other value that the setting
// does not know is refused (Error::BadSetting), since rows in another rendering or space than
// the one asked for would pass unnoticed, and rejected names the first such variable.
Error readSettings(const SettingValues& values, Settings& settings, const char** rejected = nullptr);

// What a refused variable takes, for messages: "keep, clip, full", "a number of EV ...".
const char* settingChoices(const char* variable);

}  // namespace pcd
