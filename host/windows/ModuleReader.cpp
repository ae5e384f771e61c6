/*
 * Passes settings to the library through the process's environment and picks the image source by
 * depth. present therefore has to run before the opens it is meant for, and its values hold for
 * every image source in the process.
 */
#include "ModuleReader.h"

#include <windows.h>

#include "LibraryImage.h"
#include "ModuleImage.h"

void ModuleReader::present(const pcd::Settings& settings) {
  SetEnvironmentVariableA(pcd::kResolutionSetting, pcd::levelName(settings.level));
  SetEnvironmentVariableA(pcd::kHighlightsSetting, pcd::renderingName(settings.rendering));
  SetEnvironmentVariableA(pcd::kColourSetting, pcd::colourSpaceName(settings.colour.space));
  SetEnvironmentVariableA(pcd::kWhiteSetting, pcd::whiteName(settings.colour.white));
  SetEnvironmentVariableA(pcd::kExposureSetting, pcd::exposureName(settings.colour.exposure).c_str());
}

std::unique_ptr<ImageSource> ModuleReader::newImageSource(pcd::Depth depth) {
  if (depth == pcd::Depth::Words) return std::make_unique<LibraryImage>(files_);
  // Each source keeps references to module_ and files_, so this reader must outlive it.
  return std::make_unique<ModuleImage>(module_, files_);
}
