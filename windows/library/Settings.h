#pragma once
#include <string>

#include "pcd/Settings.h"

// The library's settings (pcd/Settings.h) as the process's environment holds them, read at
// each open so that a host may change them between images. On Error::BadSetting, variable
// names the first setting whose value it does not know and value holds that value.
struct RejectedSetting {
  const char* variable = nullptr;
  std::string value;
};
pcd::Error readSettings(pcd::Settings& settings, RejectedSetting& rejected);
