#include "Settings.h"

#include <windows.h>

pcd::Level presentedLevel() {
  pcd::Level level = pcd::Level::SixteenBase;
  char value[16];
  const DWORD length = GetEnvironmentVariableA("PCDLIB_RESOLUTION", value, sizeof value);
  if (length > 0 && length < sizeof value) pcd::parseLevel(value, level);
  return level;
}
