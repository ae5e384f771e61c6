// The samples converted through the module: every BMP holds exactly the core decoder's rows.
#include <algorithm>
#include <regex>

#include "BmpReading.h"
#include "FileBytes.h"
#include "HostTest.h"

namespace {

using Conversion = HostTest;

TEST_F(Conversion, EachSampleGivesTheCoreDecodersRows) {
  for (const std::string& name : sampleNames()) {
    const std::string pac = copySample(name);
    const std::string bmp = work / (name + ".out.bmp");
    const ProgramRun result = run({"-q", pac, bmp});
    EXPECT_EQ(result.exitCode, 0u) << name << ": " << result.err;
    EXPECT_EQ(result.out, bmp + "\n") << "the output's name as given, on a line of its own";
    EXPECT_EQ(result.err, "1 converted, 0 failed\n");
    EXPECT_FALSE(result.elapsed.empty()) << "the summary gives the batch's time";
    expectCoreBmp(bmp, pac);
  }
}

// Portraits are presented upright, so their width and height are swapped from storage.
TEST_F(Conversion, SizesAsPresented) {
  struct Case {
    const char* name;
    int32_t width, height;
  };
  const Case cases[] = {
      {"landscape", 3072, 2048}, {"portrait-ccw", 2048, 3072}, {"portrait-cw", 2048, 3072}};
  for (const Case& c : cases) {
    const std::string name = c.name;
    copySample(name + ".pcd");
    ASSERT_EQ(run({name + ".pcd"}).exitCode, 0u) << name;
    BmpContents bmp;
    std::string error;
    ASSERT_TRUE(readBmp(readBytes(work / (name + ".bmp")), bmp, error)) << name << ": " << error;
    EXPECT_EQ(bmp.width, c.width) << name;
    EXPECT_EQ(bmp.height, c.height) << name;
  }
}

TEST_F(Conversion, DefaultOutputBesideTheInput) {
  copySample("landscape.pcd", "my photo.pcd");
  const ProgramRun result = run({"my photo.pcd"});
  EXPECT_EQ(result.exitCode, 0u) << result.err;
  EXPECT_EQ(result.out, "my photo.bmp\n");
  expectCoreBmp(work / "my photo.bmp", work / "my photo.pcd");
}

TEST_F(Conversion, AnyStripSizeGivesTheSameRows) {
  // 3072 rows: strips that divide them, that leave a short last strip, one row, more than all.
  const std::string pac = copySample("portrait-ccw.pcd");
  for (const char* strip : {"1", "7", "16", "100", "3072", "32767"}) {
    const std::string bmp = work / ("strip " + std::string(strip) + ".bmp");
    const ProgramRun result = run({"--strip", strip, pac, bmp});
    EXPECT_EQ(result.exitCode, 0u) << strip << ": " << result.err;
    expectCoreBmp(bmp, pac);
  }
}

TEST_F(Conversion, LowerResolutionsOfTheLibrary) {
  struct Case {
    const char* setting;
    pcd::Level level;
  };
  const Case cases[] = {{"base4", pcd::Level::BaseOver4}, {"base16", pcd::Level::BaseOver16}};
  for (const Case& c : cases) {
    for (const std::string& name : sampleNames()) {
      const std::string pac = copySample(name);
      const std::string bmp = work / (name + "." + c.setting + ".bmp");
      const ProgramRun result = run({pac, bmp}, c.setting);
      EXPECT_EQ(result.exitCode, 0u) << name << " " << c.setting << ": " << result.err;
      expectCoreBmp(bmp, pac, c.level);
    }
  }
}

// The bar runs through the module's progress callbacks; it must reach 100 % without
// going back, and reading with it must give the same file as reading without.
TEST_F(Conversion, ProgressBarThroughTheModule) {
  copySample("landscape.pcd");
  copySample("portrait-cw.pcd");
  const ProgramRun result =
      run({"--progress", "-j", "1", "--strip", "64", "-o", ".", "landscape.pcd", "portrait-cw.pcd"});
  ASSERT_EQ(result.exitCode, 0u) << result.err;
  // At the 80 columns assumed when standard error is no console.
  const std::regex bar(R"(\r\[[#-]{26}\] +(\d+)%  [012]/2\r?)");
  std::vector<int> percents;
  for (std::sregex_iterator at(result.err.begin(), result.err.end(), bar), end; at != end; ++at)
    percents.push_back(std::stoi((*at)[1]));
  ASSERT_GE(percents.size(), 10u) << result.err;
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.back(), 100);
  EXPECT_NE(result.err.find("2 converted, 0 failed\n"), std::string::npos);
  EXPECT_NE(result.err.find("  landscape.pcd"), std::string::npos) << "one at a time: its name";
  expectCoreBmp(work / "landscape.bmp", work / "landscape.pcd");
  expectCoreBmp(work / "portrait-cw.bmp", work / "portrait-cw.pcd");

  // Several at a time: the batch's counts without names, which would take turns.
  const ProgramRun parallel = run({"--progress", "--force", "-j", "2", "-o", ".", "landscape.pcd",
                                   "portrait-cw.pcd"});
  ASSERT_EQ(parallel.exitCode, 0u) << parallel.err;
  EXPECT_NE(parallel.err.find("] 100%  2/2"), std::string::npos) << parallel.err;
  EXPECT_EQ(parallel.err.find(".pcd"), std::string::npos) << parallel.err;
}

}  // namespace
