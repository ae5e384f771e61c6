#include <gtest/gtest.h>

#include "FakeProcess.h"
#include "LibrarySettings.h"

namespace {

TEST(LibrarySettings, TheOptionElseTheVariableElseTheDefault) {
  struct Case {
    std::optional<pcd::Level> level;
    std::optional<pcd::Rendering> rendering;
    const char* resolutionVariable;  // "" when unset
    const char* highlightsVariable;
    const char* error;  // "" for none
    pcd::Settings expected;
  };
  using pcd::Level;
  using pcd::Rendering;
  const Case cases[] = {
      {{}, {}, "", "", "", {Level::SixteenBase, Rendering::Keep}},
      {{}, {}, "base4", "CLIP", "", {Level::BaseOver4, Rendering::Clip}},
      {{}, {}, "4BASE", "full", "", {Level::FourBase, Rendering::Full}},
      {{}, {}, "max", "", "", {Level::SixteenBase, Rendering::Keep}},
      {Level::BaseOver16, Rendering::Full, "bogus", "bright", "", {Level::BaseOver16, Rendering::Full}},
      {{}, {}, "bogus", "", "PCDLIB_RESOLUTION=bogus is no level: use one of base16, base4, base, 4base, 16base, max",
       {}},
      {{}, {}, "a value longer than any level name", "",
       "PCDLIB_RESOLUTION=a value longer than any level name is no level: use one of base16, base4, base, 4base, "
       "16base, max",
       {}},
      {Level::Base, {}, "", "bright", "PCDLIB_HIGHLIGHTS=bright is no rendering: use one of keep, clip, full", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.resolutionVariable) + " / " + c.highlightsVariable);
    FakeProcess process;
    if (*c.resolutionVariable) process.variables["PCDLIB_RESOLUTION"] = c.resolutionVariable;
    if (*c.highlightsVariable) process.variables["PCDLIB_HIGHLIGHTS"] = c.highlightsVariable;
    pcd::Settings settings;
    EXPECT_EQ(settingsForRun(c.level, c.rendering, process, settings), c.error);
    if (*c.error) continue;
    EXPECT_EQ(settings.level, c.expected.level);
    EXPECT_EQ(settings.rendering, c.expected.rendering);
  }
}

}  // namespace
