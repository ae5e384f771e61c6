#pragma once
// The library's settings for the run, the same for both programs: the level every image is
// presented at and the rendering of its rows. --resolution and --highlights choose them,
// else PCDLIB_RESOLUTION and PCDLIB_HIGHLIGHTS as our PCDLIB32.dll reads them, else the
// library's defaults. The library takes an unknown level for its default, so pcd2bmp checks
// the variables' values itself rather than let a mistyped one pass unseen.
#include <optional>
#include <string>

#include "Process.h"
#include "pcd/level.h"
#include "pcd/rendering.h"
#include "pcd/settings.h"

// Returns why a variable's value names nothing it may, or "".
std::string settingsForRun(std::optional<pcd::Level> level, std::optional<pcd::Rendering> rendering,
                           const Process& process, pcd::Settings& settings);
