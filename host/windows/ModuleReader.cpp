#include "ModuleReader.h"

#include <windows.h>

#include "LibraryImage.h"
#include "ModuleImage.h"

void ModuleReader::present(const pcd::Settings& settings) {
  SetEnvironmentVariableA(pcd::kResolutionSetting, pcd::levelName(settings.level));
  SetEnvironmentVariableA(pcd::kHighlightsSetting, pcd::renderingName(settings.rendering));
}

std::unique_ptr<ImageSource> ModuleReader::newImageSource(pcd::Depth depth) {
  if (depth == pcd::Depth::Words) return std::make_unique<LibraryImage>(files_);
  return std::make_unique<ModuleImage>(module_, files_);
}
