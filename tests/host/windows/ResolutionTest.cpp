// --resolution and PCDLIB_RESOLUTION: the level our library presents for the run, and the
// usage error for a level that does not exist, wherever it is named.
#include "FileBytes.h"
#include "HostTest.h"
#include "Product.h"
#include "pcd/Level.h"

namespace {

using Resolution = HostTest;

// A null option or environment means that it is not given at all; with neither, the level is
// 16base.
TEST_F(Resolution, TheOptionSetsTheLevelAndWinsOverTheEnvironment) {
  const std::string pac = copySample("portrait-cw.pcd");
  struct Case {
    const char* option;
    const char* environment;
    pcd::Level level;
  };
  // "base" over "bogus" shows that the variable is not even checked once the option is given.
  // Level names ignore case, and max means 16base.
  const Case cases[] = {
      {"base4", nullptr, pcd::Level::BaseOver4},   {"BASE16", "base4", pcd::Level::BaseOver16},
      {"base", "bogus", pcd::Level::Base},     {nullptr, "base16", pcd::Level::BaseOver16},
      {"max", nullptr, pcd::Level::SixteenBase}, {"16base", "base", pcd::Level::SixteenBase},
      {"4base", nullptr, pcd::Level::FourBase}, {nullptr, nullptr, pcd::Level::SixteenBase},
  };
  for (const Case& c : cases) {
    const std::string label = std::string(c.option ? c.option : "-") + " over " +
                              (c.environment ? c.environment : "-");
    const std::string bmp = work / "out.bmp";
    // Every case writes the same out.bmp, so --force is needed from the second one on.
    std::vector<std::string> args = {"--force", pac, bmp};
    if (c.option) args.insert(args.begin(), {"--resolution", c.option});
    const ProgramRun result = run(args, c.environment);
    EXPECT_EQ(result.exitCode, 0u) << label << ": " << result.err;
    expectCoreBmp(bmp, pac, c.level);
  }
}

TEST_F(Resolution, AnUnknownLevelIsAUsageError) {
  copySample("landscape.pcd");
  // Taken from the library's own list, so the expected messages follow it when a level is added.
  const std::string levels = pcd::levelNames();
  struct Case {
    std::vector<std::string> args;
    const char* environment;
    std::string reason;
  };
  // An empty option value is refused like an unknown name rather than treated as absent. A bad
  // option is reported even when the variable holds a valid level, and a bad variable stops --info
  // too.
  const Case cases[] = {
      {{"--resolution", "huge", "landscape.pcd"}, nullptr, "--resolution takes one of " + levels},
      {{"--resolution", "", "landscape.pcd"}, nullptr, "--resolution takes one of " + levels},
      {{"--resolution", "huge", "landscape.pcd"}, "base", "--resolution takes one of " + levels},
      {{"landscape.pcd"}, "64base", "PCDLIB_RESOLUTION=64base is no level: use one of " + levels},
      {{"--info", "landscape.pcd"}, "Base 16",
       "PCDLIB_RESOLUTION=Base 16 is no level: use one of " + levels},
  };
  for (const Case& c : cases) {
    const ProgramRun result = run(c.args, c.environment);
    EXPECT_EQ(result.exitCode, 2u) << c.reason;
    EXPECT_EQ(result.err, "pcd2bmp: " + c.reason + "\nTry 'pcd2bmp --help'.\n");
    EXPECT_EQ(result.out, "");
    // The input alone remains: the usage error comes before any output is made.
    EXPECT_EQ(folderEntries(work.path()), std::vector<std::string>{"landscape.pcd"});
  }
}

// The size a file needs depends on the level asked for. Cut to 40000 bytes, the sample falls 5056
// short of the 45056 that base16 needs, and the message gives both numbers.
TEST_F(Resolution, TheLevelAskedSetsWhatAFileMustHold) {
  std::vector<uint8_t> bytes = readBytes(samplePath("landscape.pcd"));
  bytes.resize(40000);
  writeBytes(work / "small.pcd", bytes);
  const ProgramRun result = run({"--resolution", "base16", "small.pcd"});
  EXPECT_EQ(result.exitCode, 1u);
  EXPECT_EQ(result.err,
            openFailure("small.pcd", "too short: the file ends at byte 40000, the image needs 45056") +
                "\n0 converted, 1 failed\n");
}

// Help is an answer and not an error, so it goes to stdout with status 0, and it lists the levels
// in the same words as the usage errors.
TEST_F(Resolution, HelpNamesTheLevels) {
  const ProgramRun result = run({"--help"});
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_NE(result.out.find("--resolution LEVEL"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(pcd::levelNames()), std::string::npos) << result.out;
}

}  // namespace
