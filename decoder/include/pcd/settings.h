// The settings of our library, which whoever opens images reads from the process's
// environment: our PCDLIB32.dll and the native converter, so that both present the same rows
// for the same environment.
#pragma once

#include "pcd/error.h"
#include "pcd/level.h"
#include "pcd/rendering.h"

namespace pcd {

constexpr char kResolutionSetting[] = "PCDLIB_RESOLUTION";
constexpr char kHighlightsSetting[] = "PCDLIB_HIGHLIGHTS";

struct Settings {
  Level level = Level::SixteenBase;  // which the open lowers to the highest a file offers
  Rendering rendering = Rendering::Keep;
};

// From the settings' values, null or empty where unset. A resolution that names no level
// leaves the highest; a highlights value that names no rendering is refused
// (Error::BadSetting), since rows in another rendering than the one asked for would pass
// unnoticed.
Error readSettings(const char* resolution, const char* highlights, Settings& settings);

}  // namespace pcd
