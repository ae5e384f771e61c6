/*
 * Checks how settingsForRun fills a pcd::Settings: a choice made by the caller comes first, then
 * the matching PCDLIB_ variable, then the default. Both tests run a table, and each row gets a new
 * FakeProcess, whose map of variables plays the environment, and a new pcd::Settings, so that
 * nothing carries over between rows. The returned text is compared first, and the settings are
 * looked at only where a row expects no error.
 */
#include <gtest/gtest.h>

#include <map>

#include "FakeProcess.h"
#include "LibrarySettings.h"

namespace {

// A choice hides its variable completely: with BaseOver16 and Full chosen, "bogus" and "bright"
// raise no error. Values match in any case ("CLIP", "4BASE"), and "max" gives the same level as
// the default, SixteenBase.
TEST(LibrarySettings, TheOptionElseTheVariableElseTheDefault) {
  struct Case {
    std::optional<pcd::Level> level;
    std::optional<pcd::Rendering> rendering;
    const char* resolutionVariable;  // "" when unset
    const char* highlightsVariable;
    const char* error;  // "" for none
    struct {
      pcd::Level level;
      pcd::Rendering rendering;
    } expected;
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
    // An empty string adds no entry to the map, so these rows test a variable that is absent, not
    // one that is set to nothing.
    if (*c.resolutionVariable) process.variables["PCDLIB_RESOLUTION"] = c.resolutionVariable;
    if (*c.highlightsVariable) process.variables["PCDLIB_HIGHLIGHTS"] = c.highlightsVariable;
    pcd::Settings settings;
    EXPECT_EQ(settingsForRun({c.level, c.rendering, {}, {}, {}}, process, settings), c.error);
    // Rows with an error leave expected as {}, which says nothing about the settings after a
    // failure.
    if (*c.error) continue;
    EXPECT_EQ(settings.level, c.expected.level);
    EXPECT_EQ(settings.rendering, c.expected.rendering);
  }
}

TEST(LibrarySettings, TheColourSettingsTheSameWay) {
  struct Case {
    SettingChoices chosen;
    std::map<std::string, std::string> variables;
    const char* error;  // "" for none
    pcd::OutputColour expected;
  };
  using pcd::ColourSpace;
  using pcd::White;
  // In the third row d55 and 9 would be refused if they were read, but the chosen values win.
  // "+1e0" would be 1 EV, well within -3 to +3, so it is refused for its form and not for its
  // size.
  const Case cases[] = {
      {{}, {}, "", {ColourSpace::Srgb, White::D65, 0}},
      {{}, {{"PCDLIB_COLOUR", "ProPhoto"}, {"PCDLIB_WHITE", "D50"}, {"PCDLIB_EXPOSURE", "-1.5"}}, "",
       {ColourSpace::ProPhoto, White::D50, -1.5}},
      {{{}, {}, ColourSpace::Linear, White::D65, 2.0},
       {{"PCDLIB_COLOUR", "rec2020"}, {"PCDLIB_WHITE", "d55"}, {"PCDLIB_EXPOSURE", "9"}}, "",
       {ColourSpace::Linear, White::D65, 2.0}},
      {{}, {{"PCDLIB_COLOUR", "rec2020"}},
       "PCDLIB_COLOUR=rec2020 is no colour space: use one of srgb, adobe-rgb, prophoto, linear", {}},
      {{}, {{"PCDLIB_WHITE", "d55"}}, "PCDLIB_WHITE=d55 is no white: use one of d65, d50", {}},
      {{}, {{"PCDLIB_EXPOSURE", "+1e0"}}, "PCDLIB_EXPOSURE=+1e0 is no exposure: use a number of EV from -3 to +3",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    FakeProcess process;
    for (const auto& [name, value] : c.variables) process.variables[name] = value;
    pcd::Settings settings;
    EXPECT_EQ(settingsForRun(c.chosen, process, settings), c.error);
    if (*c.error) continue;
    EXPECT_EQ(settings.colour.space, c.expected.space);
    EXPECT_EQ(settings.colour.white, c.expected.white);
    // Comparing doubles exactly works here because 0, -1.5 and 2.0 have exact binary forms; a row
    // with 0.1 would depend on how the text is converted.
    EXPECT_EQ(settings.colour.exposure, c.expected.exposure);
  }
}

}  // namespace
