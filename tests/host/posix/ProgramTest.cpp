// The native program as a whole: PNG and TIFF read back through libpng and libtiff hold the
// BMP's pixels, or at 16 bits the decoder's 16-bit rows, and the endings the native program
// adds to Ctrl-C.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "ImageReading.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "pcd/ByteSource.h"
#include "pcd/Image.h"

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

// The decoder's 16-bit rows of the whole picture at its highest level, top row first, as
// R, G, B samples: the reader's rows are bottom-up B, G, R little-endian words.
std::vector<uint16_t> decodedWords(const std::string& path, pcd::Rendering rendering, uint32_t& width) {
  const std::string bytes = readText(path);
  pcd::MemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  pcd::Image image;
  if (image.open(source, pcd::Level::SixteenBase, rendering) != pcd::Error::Ok) return {};
  width = image.width();
  const uint32_t height = image.height();
  const size_t line = size_t{width} * 6;
  std::vector<uint8_t> rows(line * height);
  const pcd::Rect all{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width - 1)};
  if (image.readWords(all, rows.data(), line) != pcd::Error::Ok) return {};
  std::vector<uint16_t> rgb(size_t{width} * 3 * height);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = rows.data() + (height - 1 - y) * line;
    for (size_t i = 0; i < size_t{width} * 3; ++i) {
      const uint8_t* word = row + 2 * (i / 3 * 3 + 2 - i % 3);
      rgb[y * width * 3 + i] = static_cast<uint16_t>(word[0] | word[1] << 8);
    }
  }
  return rgb;
}

// --depth 16: PNG and TIFF hold the decoder's 16-bit samples, turned upright, in the
// rendering asked for.
TEST(Program, SixteenBitPngAndTiffHoldTheDecodersWords) {
  TempFolder work;
  const struct {
    const char* name;
    const char* highlights;
    pcd::Rendering rendering;
  } cases[] = {{"landscape.pcd", "keep", pcd::Rendering::Keep}, {"portrait-cw.pcd", "full", pcd::Rendering::Full}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t width = 0;
    const std::vector<uint16_t> expected = decodedWords(sample(c.name), c.rendering, width);
    ASSERT_FALSE(expected.empty());
    const std::string stem = std::string(c.name).substr(0, std::string(c.name).size() - 4);
    for (const char* format : {"png", "tiff"}) {
      SCOPED_TRACE(format);
      const ProgramRun run =
          runProgram({"-q", "--depth", "16", "--highlights", c.highlights, "-f", format, "-o", format, sample(c.name)},
                     work.path());
      ASSERT_EQ(run.status, 0) << run.err;
      Picture picture;
      std::string error;
      const std::string path = work / (std::string(format) + "/" + stem + (format[0] == 'p' ? ".png" : ".tif"));
      ASSERT_TRUE((format[0] == 'p' ? readPng : readTiff)(path, picture, error)) << error;
      EXPECT_EQ(picture.bits, 16u);
      EXPECT_EQ(picture.width, width);
      EXPECT_TRUE(picture.rgb == expected) << "16-bit samples differ";
    }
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

  // Only whole outputs, and each one listed there, beside the record of their sources. An end
  // at once may come between an output's rename and the line that lists it, so the last ones
  // may be left unlisted.
  void expectOnlyWholeOutputs(const ProgramRun& run) {
    std::vector<std::string> left = work.entries("stopped");
    left.erase(std::remove(left.begin(), left.end(), ".pcd2bmp-sources"), left.end());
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
