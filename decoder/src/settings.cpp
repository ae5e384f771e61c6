/*
 * Starts from the defaults; a null or empty highlights text keeps the default rendering, an
 * unknown one gives BadSetting.
 */
#include "pcd/settings.h"

namespace pcd {

Error readSettings(const char* resolution, const char* highlights, Settings& settings) {
  settings = Settings{};
  if (resolution != nullptr) parseLevel(resolution, settings.level);
  if (highlights != nullptr && *highlights != '\0' && !parseRendering(highlights, settings.rendering)) return Error::BadSetting;
  return Error::Ok;
}

}  // namespace pcd
