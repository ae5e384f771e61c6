/*
 * Turns setting text into a level and a level back into its name.
 */
#include "pcd/Level.h"

#include "SettingNames.h"

namespace pcd {

bool parseLevel(const char* text, Level& level) {
  // Two names share SixteenBase, so "max" parsed here comes back from levelName as "16base".
  static constexpr NamedValue<Level> kNames[] = {
      {"base16", Level::BaseOver16},     {"base4", Level::BaseOver4},        {"base", Level::Base},
      {"4base", Level::FourBase},    {"16base", Level::SixteenBase}, {"max", Level::SixteenBase}};
  return lookUpName(text, kNames, level);
}

// Written out by hand, so it must follow kNames.
const char* levelNames() { return "base16, base4, base, 4base, 16base, max"; }

const char* levelName(Level level) {
  switch (level) {
    case Level::BaseOver16: return "base16";
    case Level::BaseOver4: return "base4";
    case Level::Base: return "base";
    case Level::FourBase: return "4base";
    case Level::SixteenBase: break;
  }
  return "16base";
}

}  // namespace pcd
