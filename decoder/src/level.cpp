/*
 * Turns a level's name into its enum value and back, matching ASCII letters in either case against
 * one table, where "max" is a second name for the top level and so comes back as "16base".
 */
#include "pcd/level.h"

namespace pcd {

namespace {

bool equalsIgnoringCase(const char* text, const char* lower) {
  // A text shorter than the name stops here too, since its terminator matches none of the name's
  // characters; a longer one fails the final test.
  for (; *lower != '\0'; ++text, ++lower) {
    const char c = (*text >= 'A' && *text <= 'Z') ? static_cast<char>(*text - 'A' + 'a') : *text;
    if (c != *lower) return false;
  }
  return *text == '\0';
}

}  // namespace

bool parseLevel(const char* text, Level& level) {
  if (text == nullptr) return false;
  static constexpr struct {
    const char* name;
    Level level;
  } kNames[] = {{"base16", Level::Base16}, {"base4", Level::Base4},           {"base", Level::Base},
                {"4base", Level::FourBase},  {"16base", Level::SixteenBase}, {"max", Level::SixteenBase}};
  for (const auto& entry : kNames) {
    if (equalsIgnoringCase(text, entry.name)) {
      level = entry.level;
      return true;
    }
  }
  return false;
}

const char* levelNames() { return "base16, base4, base, 4base, 16base, max"; }

const char* levelName(Level level) {
  switch (level) {
    case Level::Base16: return "base16";
    case Level::Base4: return "base4";
    case Level::Base: return "base";
    case Level::FourBase: return "4base";
    case Level::SixteenBase: break;
  }
  return "16base";
}

}  // namespace pcd
