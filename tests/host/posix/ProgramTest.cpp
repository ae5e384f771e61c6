// The native program as a whole: PNG and TIFF read back through libpng and libtiff hold the
// BMP's pixels, and the endings the native program adds to Ctrl-C.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "ImageReading.h"
#include "ProgramRun.h"
#include "TempFolder.h"

namespace {

const char* const kSamples[] = {"landscape.pcd", "portrait-ccw.pcd", "portrait-cw.pcd"};

std::string sample(const std::string& name) { return std::string(PCD_SAMPLES_DIR) + "/" + name; }

TEST(Program, PngAndTiffHoldTheBmpsPixels) {
  TempFolder work;
  for (const char* name : kSamples) {
    SCOPED_TRACE(name);
    const std::string stem = std::string(name).substr(0, std::string(name).size() - 4);
    for (const char* format : {"bmp", "png", "tiff"}) {
      const ProgramRun run = runProgram({"-q", "-f", format, "-o", "out", sample(name)}, work.path());
      EXPECT_EQ(run.status, 0) << format << ": " << run.err;
    }
    Picture bmp, png, tiff;
    std::string error;
    ASSERT_TRUE(readBmp(work / ("out/" + stem + ".bmp"), bmp, error)) << error;
    ASSERT_TRUE(readPng(work / ("out/" + stem + ".png"), png, error)) << error;
    ASSERT_TRUE(readTiff(work / ("out/" + stem + ".tif"), tiff, error)) << error;
    EXPECT_EQ(bmp.width, name == std::string("landscape.pcd") ? 3072u : 2048u);
    for (const Picture* picture : {&png, &tiff}) {
      EXPECT_EQ(picture->width, bmp.width);
      EXPECT_EQ(picture->height, bmp.height);
      EXPECT_TRUE(picture->rgb == bmp.rgb) << (picture == &png ? "PNG" : "TIFF") << " pixels differ";
    }
  }
}

// The EXIF colour space of a TIFF output follows the rendering: sRGB for keep and clip,
// uncalibrated for full, whose range is no longer sRGB's.
TEST(Program, TiffsColourSpaceFollowsTheRendering) {
  TempFolder work;
  const struct {
    const char* highlights;
    uint16_t colourSpace;
  } cases[] = {{"keep", 1}, {"clip", 1}, {"full", 0xFFFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.highlights);
    const std::string output = std::string(c.highlights) + ".tif";
    const ProgramRun run =
        runProgram({"-q", "--resolution", "base", "--highlights", c.highlights, sample("landscape.pcd"), output},
                   work.path());
    ASSERT_EQ(run.status, 0) << run.err;
    uint16_t colourSpace = 0;
    std::string error;
    ASSERT_TRUE(readTiffColourSpace(work / output, colourSpace, error)) << error;
    EXPECT_EQ(colourSpace, c.colourSpace);
  }
}

// A batch of hard links to one sample, at Base to keep it small, stopped once it has
// written its first output.
class Endings : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(mkdir((work / "many").c_str(), 0777), 0);
    for (int i = 0; i < 300; ++i)
      ASSERT_EQ(link(sample("landscape.pcd").c_str(), (work / ("many/" + std::to_string(i) + ".pcd")).c_str()), 0);
  }

  ProgramRun stopAfterFirstOutput(const std::vector<int>& signals) {
    std::vector<std::string> args{"--resolution", "base", "-j", "2", "--strip", "1", "-o", "stopped"};
    for (int i = 0; i < 300; ++i) args.push_back("many/" + std::to_string(i) + ".pcd");
    StartedProgram program(args, work.path());
    while (program.outSoFar().empty() && kill(program.pid(), 0) == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (const int signal : signals) kill(program.pid(), signal);
    return program.finish();
  }

  // Only whole outputs, and each one listed there. An end at once may come between an
  // output's rename and the line that lists it, so the last ones may be left unlisted.
  void expectOnlyWholeOutputs(const ProgramRun& run) {
    const std::vector<std::string> left = work.entries("stopped");
    EXPECT_GT(left.size(), 0u);
    EXPECT_LT(left.size(), 300u);
    const std::string whole = readText(work / ("stopped/" + left.front()));
    for (const std::string& name : left) {
      EXPECT_EQ(name.substr(name.size() - 4), ".bmp") << name;
      EXPECT_TRUE(readText(work / ("stopped/" + name)) == whole) << name << " is not whole";
    }
    for (size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string listed = run.out.substr(at, end - at);
      EXPECT_TRUE(std::binary_search(left.begin(), left.end(), listed.substr(listed.find('/') + 1)))
          << listed << " listed but not there";
    }
  }

  TempFolder work;
};

TEST_F(Endings, SigtermEndsAtOnceWithStatus143) {
  const ProgramRun run = stopAfterFirstOutput({SIGTERM});
  EXPECT_EQ(run.status, 143) << run.err;
  EXPECT_EQ(run.err.find("converted"), std::string::npos) << "no summary: " << run.err;
  expectOnlyWholeOutputs(run);
}

TEST_F(Endings, ASecondSigintEndsAtOnceWithStatus130) {
  const ProgramRun run = stopAfterFirstOutput({SIGINT, SIGINT});
  EXPECT_EQ(run.status, 130) << run.err;
  expectOnlyWholeOutputs(run);
}

}  // namespace
