// The native program's outputs in other spaces, checked from outside: LittleCMS's own tools
// (tificc, jpgicc) convert them back to sRGB through the profiles they carry, and that gives
// the sRGB output; TIFF's EXIF colour space and profile follow --colour and --white; and
// JPEG's chroma is subsampled as asked.
#include <gtest/gtest.h>

#include <algorithm>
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
  size_t beyondBound = 0;  // channels beyond 1 at 8 bits, 0.2 % at 16
};

// Over the pixels where the sRGB picture clips no channel (none at 0 or the top).
Difference compare(const Picture& srgb, const Picture& other) {
  Difference d;
  const int top = srgb.bits == 8 ? 255 : 65535;
  double sum = 0;
  for (size_t p = 0; p + 2 < srgb.rgb.size(); p += 3) {
    if (std::any_of(&srgb.rgb[p], &srgb.rgb[p] + 3, [top](uint16_t v) { return v == 0 || v == top; })) continue;
    for (int c = 0; c < 3; ++c) {
      const int apart = std::abs(int{srgb.rgb[p + c]} - int{other.rgb[p + c]});
      d.worst = std::max(d.worst, apart);
      if (apart > (top == 255 ? 1 : 131)) ++d.beyondBound;
      sum += apart;
    }
    ++d.compared;
  }
  d.mean = d.compared ? sum / (3.0 * d.compared) : 0;
  return d;
}

TEST(ColourFiles, TificcTakesEachSpaceBackToTheSrgbOutput) {
  TempFolder work;
  // At 16 bits every channel is within 0.2 % of the sRGB output. At 8 bits a step of a wider
  // space is more than one of sRGB's in saturated colours: a few channels are further.
  const struct {
    const char* space;
    int bits;
    int worst;
    double beyondBound;  // the share of channels beyond 1 (8 bits) or 0.2 % (16)
  } cases[] = {{"adobe-rgb", 16, 131, 0}, {"prophoto", 16, 131, 0}, {"linear", 16, 131, 0}, {"adobe-rgb", 8, 4, 0.01}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.space) + " at " + std::to_string(c.bits) + " bits");
    const std::string depth = std::to_string(c.bits), srgbName = "srgb" + depth + ".tif",
                      name = std::string(c.space) + depth + ".tif", back = "back-" + name;
    convert(work, {"--depth", depth}, srgbName);
    convert(work, {"--depth", depth, "--colour", c.space}, name);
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

// JPEG is lossy: the two files differ by their compression too, at quality 100 and 4:4:4.
TEST(ColourFiles, JpgiccTakesAdobeRgbBackToTheSrgbOutput) {
  TempFolder work;
  convert(work, {"--quality", "100"}, "srgb.jpg");
  convert(work, {"--quality", "100", "--colour", "adobe-rgb"}, "adobe.jpg");
  ASSERT_EQ(tool(work, "jpgicc -q100 adobe.jpg back.jpg"), 0);
  Picture srgb, returned;
  std::string error;
  ASSERT_TRUE(readJpeg(work / "srgb.jpg", srgb, error)) << error;
  ASSERT_TRUE(readJpeg(work / "back.jpg", returned, error)) << error;
  ASSERT_EQ(returned.rgb.size(), srgb.rgb.size());
  const Difference d = compare(srgb, returned);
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
