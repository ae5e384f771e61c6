#pragma once
// The library's settings for the run, the same for both programs: the level every image is
// presented at, the rendering of its rows, their colour space, white and exposure. The
// options choose them, else PCDLIB_RESOLUTION, PCDLIB_HIGHLIGHTS, PCDLIB_COLOUR,
// PCDLIB_WHITE and PCDLIB_EXPOSURE as our PCDLIB32.dll reads them, else the library's
// defaults. The library takes an unknown level for its default, so pcd2bmp checks the
// variables' values itself rather than let a mistyped one pass unseen.
#include <optional>
#include <string>

#include "Process.h"
#include "pcd/ColourSpace.h"
#include "pcd/Level.h"
#include "pcd/Rendering.h"
#include "pcd/Settings.h"

// What the command line chose; each setting it leaves unset comes from its variable.
struct SettingChoices {
  std::optional<pcd::Level> level;          // --resolution LEVEL
  std::optional<pcd::Rendering> rendering;  // --highlights HOW
  std::optional<pcd::ColourSpace> colour;   // --colour SPACE
  std::optional<pcd::White> white;          // --white WHITE
  std::optional<double> exposure;           // --exposure EV
};

// Returns why a variable's value names nothing it may, or "".
std::string settingsForRun(const SettingChoices& chosen, const Process& process, pcd::Settings& settings);

// "one of " and a setting's names ("one of keep, clip, full"), as the options' and the
// variables' refusals list them.
std::string oneOf(const char* names);
