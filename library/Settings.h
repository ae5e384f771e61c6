#pragma once
#include <string>

#include "pcd/settings.h"

// The library's settings (pcd/settings.h) as the process's environment holds them, read at
// each open so that a host may change them between images. On Error::BadSetting,
// badHighlights holds the value that names no rendering.
pcd::Error readSettings(pcd::Settings& settings, std::string& badHighlights);
