// The native program's outputs in other spaces, checked from outside: LittleCMS's own tools
// (tificc, jpgicc) convert them back to sRGB through the profiles they carry, and that gives
// the sRGB output, with either white; the linear output holds the scan's light; TIFF's EXIF
// colour space and profile follow --colour and --white; and JPEG's chroma is subsampled as
// asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "ImageReading.h"
#include "MetadataSegments.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "pcd/IccProfile.h"

namespace {

std::string sample(const std::string& name) { return std::string(PCD_SAMPLES_DIR) + "/" + name; }

// The test card: saturated patches, a neutral ramp, highlights above white.
const std::string kCard = sample("landscape.pcd");

void convert(const TempFolder& work, const std::vector<std::string>& options, const std::string& output) {
  std::vector<std::string> args = {"-q", "--force", "--resolution", "base"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(kCard);
  args.push_back(output);
  const ProgramRun run = runProgram(args, work.path());
  ASSERT_EQ(run.status, 0) << run.err;
}

// An outside tool run in the folder; its status.
int tool(const TempFolder& work, const std::string& command) {
  return std::system(("cd '" + work.path() + "' && " + command + " >/dev/null 2>&1").c_str());
}

struct Difference {
  int worst = 0;
  double mean = 0;
  size_t compared = 0;
  size_t beyondBound = 0;  // channels beyond 1 at 8 bits, 0.1 % at 16
};

// Over the pixels where the sRGB picture clips no channel (none at 0 or the top), as the
// lossless picture clips says (by default srgb itself: a JPEG's noise takes some clipped
// channels off 0).
Difference compare(const Picture& srgb, const Picture& other, const Picture* clips = nullptr) {
  Difference d;
  const int top = srgb.bits == 8 ? 255 : 65535;
  const Picture& clipped = clips ? *clips : srgb;
  double sum = 0;
  for (size_t p = 0; p + 2 < srgb.rgb.size(); p += 3) {
    if (std::any_of(&clipped.rgb[p], &clipped.rgb[p] + 3, [top](uint16_t v) { return v == 0 || v == top; })) continue;
    for (int c = 0; c < 3; ++c) {
      const int apart = std::abs(int{srgb.rgb[p + c]} - int{other.rgb[p + c]});
      d.worst = std::max(d.worst, apart);
      if (apart > (top == 255 ? 1 : 66)) ++d.beyondBound;
      sum += apart;
    }
    ++d.compared;
  }
  d.mean = d.compared ? sum / (3.0 * d.compared) : 0;
  return d;
}

TEST(ColourFiles, TificcTakesEachSpaceBackToTheSrgbOutput) {
  TempFolder work;
  // At 16 bits every channel is within 0.1 % of the sRGB output, with either white: each
  // space holds what sRGB does. At 8 bits a step of a wider space is more than one of sRGB's
  // in saturated colours: a few channels are further.
  const struct {
    const char* space;
    const char* white;
    int bits;
    int worst;
    double beyondBound;  // the share of channels beyond 1 (8 bits) or 0.1 % (16)
  } cases[] = {{"adobe-rgb", "d65", 16, 66, 0}, {"prophoto", "d65", 16, 66, 0}, {"prophoto", "d50", 16, 66, 0},
               {"srgb", "d50", 16, 66, 0},      {"adobe-rgb", "d50", 16, 66, 0}, {"adobe-rgb", "d65", 8, 4, 0.01}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.space) + " " + c.white + " at " + std::to_string(c.bits) + " bits");
    const std::string depth = std::to_string(c.bits), srgbName = "srgb" + depth + ".tif",
                      name = std::string(c.space) + "-" + c.white + depth + ".tif", back = "back-" + name;
    convert(work, {"--depth", depth}, srgbName);
    convert(work, {"--depth", depth, "--colour", c.space, "--white", c.white}, name);
    // -c0: no precalculated table, -w16: 16-bit output for 16-bit input; the embedded profile
    // in, LittleCMS's own sRGB out.
    ASSERT_EQ(tool(work, std::string("tificc -c0 ") + (c.bits == 16 ? "-w16 " : "") + name + " " + back), 0);
    Picture srgb, returned;
    std::string error;
    ASSERT_TRUE(readTiff(work / srgbName, srgb, error)) << error;
    ASSERT_TRUE(readTiff(work / back, returned, error)) << error;
    ASSERT_EQ(returned.bits, srgb.bits);
    ASSERT_EQ(returned.rgb.size(), srgb.rgb.size());
    const Difference d = compare(srgb, returned);
    EXPECT_GT(d.compared, srgb.rgb.size() / 3 / 2) << "most of the card clips no channel";
    EXPECT_LE(d.worst, c.worst) << "mean " << d.mean;
    EXPECT_LE(d.beyondBound, c.beyondBound * 3 * d.compared) << d.beyondBound << " of " << 3 * d.compared;
  }
}

// BT.709's decode, extended above white: the scan's light of a value on the display decode's
// scale over reference white's.
double sceneLight(double value) {
  return value < 4.5 * 0.018 ? value / 4.5 : std::pow((value + 0.099) / 1.099, 1 / 0.45);
}

// A TIFF the test wrote; empty, the failure said, when it cannot be read.
Picture tiffIn(const TempFolder& work, const std::string& name) {
  Picture picture;
  std::string error;
  EXPECT_TRUE(readTiff(work / name, picture, error)) << name << ": " << error;
  return picture;
}

// The linear output is the scan's light, channel by channel: with clip an sRGB value s is
// the display value s * 255, whose light is BT.709's decode of it over reference white's
// (247.07), up to white; and an exposure of +1 doubles it.
TEST(ColourFiles, TheLinearOutputIsTheScansLight) {
  TempFolder work;
  convert(work, {"--depth", "16", "--highlights", "clip"}, "srgb.tif");
  convert(work, {"--depth", "16", "--highlights", "clip", "--colour", "linear"}, "linear.tif");
  convert(work, {"--depth", "16", "--highlights", "clip", "--colour", "linear", "--exposure", "1"}, "brighter.tif");
  const Picture srgb = tiffIn(work, "srgb.tif"), linear = tiffIn(work, "linear.tif"),
                brighter = tiffIn(work, "brighter.tif");
  ASSERT_FALSE(srgb.rgb.empty());
  ASSERT_EQ(linear.rgb.size(), srgb.rgb.size());
  ASSERT_EQ(brighter.rgb.size(), srgb.rgb.size());
  double worst = 0, worstDoubled = 0;
  size_t compared = 0, doubled = 0;
  for (size_t i = 0; i < srgb.rgb.size(); ++i) {
    if (srgb.rgb[i] == 0 || srgb.rgb[i] == 65535) continue;
    const double light = sceneLight(srgb.rgb[i] / 65535.0 * 255 / (1.3584 * 255 / 1.402));
    if (light >= 1) continue;
    ++compared;
    worst = std::max(worst, std::fabs(linear.rgb[i] / 65535.0 - light));
    if (light < 0.49) {  // clear of the clip at white, doubled
      ++doubled;
      worstDoubled = std::max(worstDoubled, std::fabs(brighter.rgb[i] - 2.0 * linear.rgb[i]) / 65535);
    }
  }
  EXPECT_GT(compared, srgb.rgb.size() / 2);
  EXPECT_GT(doubled, srgb.rgb.size() / 4);
  EXPECT_LT(worst, 0.0003);
  EXPECT_LT(worstDoubled, 0.0003);
}

// JPEG is lossy: the two files differ by their compression too, at quality 100 and 4:4:4.
TEST(ColourFiles, JpgiccTakesAdobeRgbBackToTheSrgbOutput) {
  TempFolder work;
  convert(work, {"--quality", "100"}, "srgb.jpg");
  convert(work, {"--quality", "100", "--colour", "adobe-rgb"}, "adobe.jpg");
  convert(work, {}, "srgb.tif");
  ASSERT_EQ(tool(work, "jpgicc -q100 adobe.jpg back.jpg"), 0);
  Picture srgb, returned, lossless;
  std::string error;
  ASSERT_TRUE(readJpeg(work / "srgb.jpg", srgb, error)) << error;
  ASSERT_TRUE(readJpeg(work / "back.jpg", returned, error)) << error;
  ASSERT_TRUE(readTiff(work / "srgb.tif", lossless, error)) << error;
  ASSERT_EQ(returned.rgb.size(), srgb.rgb.size());
  ASSERT_EQ(lossless.rgb.size(), srgb.rgb.size());
  const Difference d = compare(srgb, returned, &lossless);
  EXPECT_LT(d.mean, 1.0);
  EXPECT_LE(d.worst, 12);
}

// TIFF's EXIF colour space is sRGB for standard sRGB alone, whatever the rendering, and the
// profile is the space's with the white chosen.
TEST(ColourFiles, TiffsColourSpaceAndProfileFollowTheSettings) {
  TempFolder work;
  const struct {
    std::vector<std::string> options;
    uint16_t colourSpace;
    pcd::ColourSpace space;
    pcd::White white;
  } cases[] = {
      {{}, 1, pcd::ColourSpace::Srgb, pcd::White::D65},
      {{"--highlights", "full"}, 1, pcd::ColourSpace::Srgb, pcd::White::D65},
      {{"--white", "d50"}, 0xFFFF, pcd::ColourSpace::Srgb, pcd::White::D50},
      {{"--colour", "prophoto", "--white", "D50"}, 0xFFFF, pcd::ColourSpace::ProPhoto, pcd::White::D50},
      {{"--colour", "linear"}, 0xFFFF, pcd::ColourSpace::Linear, pcd::White::D65},
      {{"--colour", "adobe-rgb", "--white", "d50"}, 0xFFFF, pcd::ColourSpace::AdobeRgb, pcd::White::D50},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string output = std::to_string(n++) + ".tif";
    SCOPED_TRACE(output);
    convert(work, c.options, output);
    uint16_t colourSpace = 0;
    std::vector<uint8_t> profile;
    std::string error;
    ASSERT_TRUE(readTiffColourSpace(work / output, colourSpace, error)) << error;
    ASSERT_TRUE(readTiffProfile(work / output, profile, error)) << error;
    EXPECT_EQ(colourSpace, c.colourSpace);
    EXPECT_EQ(profile, pcd::icc::profileFor(c.space, c.white));
  }
}

TEST(ColourFiles, JpegChromaAsAskedAndByQuality) {
  TempFolder work;
  const struct {
    std::vector<std::string> options;
    uint8_t horizontal, vertical;
  } cases[] = {
      {{}, 1, 1},                                   // quality 95: 4:4:4
      {{"--quality", "90"}, 1, 1},
      {{"--quality", "89"}, 2, 2},                  // 4:2:0 below 90
      {{"--subsampling", "422"}, 2, 1},
      {{"--quality", "50", "--subsampling", "444"}, 1, 1},
      {{"--subsampling=420"}, 2, 2},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string output = std::to_string(n++) + ".jpg";
    SCOPED_TRACE(output);
    convert(work, c.options, output);
    const std::string bytes = readText(work / output);
    uint8_t horizontal = 0, vertical = 0;
    ASSERT_TRUE(jpegLumaSampling(std::vector<uint8_t>(bytes.begin(), bytes.end()), horizontal, vertical));
    EXPECT_EQ(horizontal, c.horizontal);
    EXPECT_EQ(vertical, c.vertical);
  }
}

}  // namespace
