/*
 * Checks resolveSetting, which picks a setting's value for a run: the option if given, else the
 * variable's value, else the setting's default. One table drives the resolution and highlights
 * settings through the same code. The test passes the found text in itself and does not touch the
 * environment.
 */
#include <gtest/gtest.h>

#include "LibrarySettings.h"

namespace {

TEST(LibrarySettings, TheValueForTheRun) {
  struct Case {
    const LibrarySetting& setting;
    const char* option;
    const char* found;  // the variable's value, "" when unset
    const char* error;  // the start of the reason, "" for none
    const char* value;
  };
  const Case cases[] = {
      {kResolutionSetting, "", "", "", "max"},
      {kResolutionSetting, "", "base4", "", "base4"},
      {kResolutionSetting, "", "4BASE", "", "4BASE"},
      {kResolutionSetting, "base16", "bogus", "", "base16"},
      {kResolutionSetting, "16base", "", "", "16base"},
      {kResolutionSetting, "", "bogus", "PCDLIB_RESOLUTION=bogus is no level: use one of base16,", "bogus"},
      {kResolutionSetting, "", "a value longer than any level name", "PCDLIB_RESOLUTION=a value longer",
       "a value longer than any level name"},
      {kHighlightsSetting, "", "", "", "keep"},
      {kHighlightsSetting, "", "CLIP", "", "CLIP"},
      {kHighlightsSetting, "full", "bright", "", "full"},
      {kHighlightsSetting, "", "bright", "PCDLIB_HIGHLIGHTS=bright is no rendering: use one of keep, clip, full",
       "bright"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting.variable) + " " + c.option + " / " + c.found);
    std::string value;
    const std::string error = resolveSetting(c.setting, c.option, c.found, value);
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    // An empty expected prefix matches any text, so this check is what makes an unexpected reason
    // fail.
    EXPECT_EQ(error.empty(), c.error[0] == '\0') << error;
    // Compared after a refusal too: the rejected text is still handed back as the value.
    EXPECT_EQ(value, c.value);
  }
}

}  // namespace
