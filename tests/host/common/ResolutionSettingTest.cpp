/*
 * Checks how resolveLevel picks the level: the option wins, then the environment's value, then
 * max. A bad environment value matters only without an option, and is still handed back as the
 * level beside the error.
 */
#include <gtest/gtest.h>

#include "Resolution.h"

namespace {

TEST(ResolutionSetting, TheLevelForTheRun) {
  struct Case {
    const char* option;
    const char* found;  // PCDLIB_RESOLUTION's value, "" when unset
    const char* error;  // the start of the reason, "" for none
    const char* level;
  };
  const Case cases[] = {
      {"", "", "", "max"},
      {"", "base4", "", "base4"},
      {"", "4BASE", "", "4BASE"},
      {"base16", "bogus", "", "base16"},
      {"16base", "", "", "16base"},
      {"", "bogus", "PCDLIB_RESOLUTION=bogus is no level: use one of base16,", "bogus"},
      {"", "a value longer than any level name", "PCDLIB_RESOLUTION=a value longer", "a value longer than any level name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " / " + c.found);
    std::string level;
    const std::string error = resolveLevel(c.option, c.found, level);
    // An empty expected start matches any message, so the next check catches unwanted errors.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_EQ(error.empty(), c.error[0] == '\0') << error;
    EXPECT_EQ(level, c.level);
  }
}

}  // namespace
