// The three renderings through whole images at both depths. Clip is the published decode as
// it always was: the digests of its rows were taken before the renderings existed. Keep
// leaves every channel that clip shows at 200 or less alone, and the 16-bit rows are the
// 8-bit ones at finer steps, turned and placed the same way. The neutral ramp shows the
// roll-off itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "CodedStream.h"
#include "Fixtures.h"
#include "RowPair.h"
#include "Sha256.h"
#include "Tone.h"

namespace {

using pcd::Depth;
using pcd::Level;
using pcd::Rendering;

std::string pathOf(const char* file) {
  const std::string name = file;
  return name.rfind("samples/", 0) == 0 ? std::string(PCD_SAMPLES) + name.substr(7)
                                        : std::string(PCD_TEST_DATA) + "/hires/" + name;
}

struct Digest {
  const char* file;
  Level level;
  const char* sha256;  // of the whole level's rows, bottom-up, B, G, R
};

// Rotation codes 0 (landscape), 1 (portrait) and 3 (samples/portrait-cw).
const Digest kClipDigests[] = {
    {"landscape-16base.pcd", Level::BaseOver16, "689aab2d583a78ebb1d58e62f4e736f70d25055562d5c45f42bfdedd59437337"},
    {"landscape-16base.pcd", Level::BaseOver4, "5c0b3dbe6e98541dd48eafae3c257d5b30e6214aa111d87377dd1c14ef280ebd"},
    {"landscape-16base.pcd", Level::Base, "73ee30d80a152bf3b33b12a572b527b066391c49a4393fc4c79fafa19f4753ef"},
    {"landscape-16base.pcd", Level::FourBase, "cea7c972478eb91cbb1e4e305814bbbb0c849218a0baa76b69e9386777de32cb"},
    {"landscape-16base.pcd", Level::SixteenBase, "53ad94c7cd8a60ec0b14a821b58dbe56f34a16e8a3447ba7f79e98761bdab2c6"},
    {"portrait-16base.pcd", Level::BaseOver16, "856b6dec5c5fcb1c52b0ecb71df5eb8ddb3db247d8efca7775686f075add2bda"},
    {"portrait-16base.pcd", Level::BaseOver4, "d807fc31a63890882e0141e17f0b5baeb774ad404ef0d306ae19eb6b87192434"},
    {"portrait-16base.pcd", Level::Base, "fb9c3745e2b6229ca40560aacc80dd88a831777eaac779ad8be6cb4b348e129b"},
    {"portrait-16base.pcd", Level::FourBase, "a17331ae563fcac65c189fcd3cce098ed62221837e56b9cc6abb78d7af6377a7"},
    {"portrait-16base.pcd", Level::SixteenBase, "049cd0d772302b131d0c9b6e94351c9f0f207384419cc68d1c98ecd24539e818"},
    {"samples/portrait-cw.pcd", Level::Base, "580923d5a6378800b644f6df9654d698579ed40b133266552da3e80f13aec8e3"},
    {"samples/portrait-cw.pcd", Level::SixteenBase, "7436abc5d72c1d492e5949f509b3f53b08727b4b624761a71e6cedeb50c4ec53"},
};

class ClipRows : public testing::TestWithParam<Digest> {};

TEST_P(ClipRows, AreThePublishedDecodeAsBefore) {
  const std::vector<uint8_t> pac = pcd::test::readFile(pathOf(GetParam().file));
  const pcd::test::Decoded rows = pcd::test::decodeAll(pac, GetParam().level, Rendering::Clip);
  hash::Sha256 sha;
  sha.update(rows.bgr.data(), rows.bgr.size());
  EXPECT_EQ(sha.hex(), GetParam().sha256);
}

INSTANTIATE_TEST_SUITE_P(ReferenceFiles, ClipRows, testing::ValuesIn(kClipDigests),
                         [](const testing::TestParamInfo<Digest>& info) {
                           std::string name = info.param.file;
                           name = name.substr(name.rfind('/') + 1);
                           name = name.substr(0, name.find('.')) + "_" + pcd::levelName(info.param.level);
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

struct Picture {
  const char* file;
  Level level;
};

class Renderings : public testing::TestWithParam<Picture> {};

uint32_t wordAt(const std::vector<uint8_t>& words, size_t channel) {
  return words[2 * channel] | words[2 * channel + 1] << 8;
}

// Per channel of every pixel, each rendering: its word within one step of its byte's scale;
// keep equal to clip at each depth where clip shows at most 200, and never above it.
TEST_P(Renderings, AgreeAcrossDepthsAndKeepMidTones) {
  const std::vector<uint8_t> pac = pcd::test::readFile(pathOf(GetParam().file));
  std::vector<pcd::test::Decoded> bytes, words;
  for (const Rendering rendering : {Rendering::Keep, Rendering::Clip, Rendering::Full}) {
    bytes.push_back(pcd::test::decodeAll(pac, GetParam().level, rendering, Depth::Bytes));
    words.push_back(pcd::test::decodeAll(pac, GetParam().level, rendering, Depth::Words));
    ASSERT_EQ(words.back().bgr.size(), 2 * bytes.back().bgr.size());
  }
  const auto& keep = bytes[0].bgr;
  const auto& clip = bytes[1].bgr;
  size_t depthsApart = 0, keepChanged = 0, keepAbove = 0, rolledOff = 0;
  for (size_t channel = 0; channel < clip.size(); ++channel) {
    for (size_t r = 0; r < 3; ++r) {
      const int byte = bytes[r].bgr[channel];
      if (std::abs(static_cast<int>(wordAt(words[r].bgr, channel)) - byte * 257) > 257) ++depthsApart;
    }
    const uint32_t clipWord = wordAt(words[1].bgr, channel);
    if (clipWord <= 200 * 257) keepChanged += wordAt(words[0].bgr, channel) != clipWord;
    if (clip[channel] <= 200) {
      keepChanged += keep[channel] != clip[channel];
    } else {
      keepAbove += keep[channel] > clip[channel];
      rolledOff += keep[channel] < clip[channel];
    }
  }
  EXPECT_EQ(depthsApart, 0u);
  EXPECT_EQ(keepChanged, 0u);
  EXPECT_EQ(keepAbove, 0u);
  EXPECT_GT(rolledOff, 0u) << "the picture has highlights that keep rolls off";
}

const Picture kPictures[] = {{"landscape-16base.pcd", Level::BaseOver16}, {"landscape-16base.pcd", Level::SixteenBase},
                             {"portrait-16base.pcd", Level::BaseOver16},  {"portrait-16base.pcd", Level::SixteenBase},
                             {"samples/portrait-cw.pcd", Level::BaseOver16}, {"samples/portrait-cw.pcd", Level::SixteenBase}};

INSTANTIATE_TEST_SUITE_P(ReferenceFiles, Renderings, testing::ValuesIn(kPictures));

// A neutral ramp from reference white (Y = 182) to the top code, through every kernel: keep
// never falls, tells the codes apart, shows white bright and the top code at the top; full
// is the code itself, scaled to the depth.
class NeutralRamp : public testing::TestWithParam<pcd::Kernel> {};

TEST_P(NeutralRamp, RollsOffSmoothlyUpToTheTop) {
  constexpr int kFirst = 182, kCount = 256 - kFirst, kPadded = 80;  // a whole number of blocks
  uint8_t luma[kPadded];
  int16_t c1[kPadded], c2[kPadded];
  for (int i = 0; i < kPadded; ++i) {
    luma[i] = static_cast<uint8_t>(std::min(255, kFirst + i));
    c1[i] = 156 * 16;
    c2[i] = 137 * 16;
  }
  const pcd::Kernel& kernel = GetParam();
  const auto ramp = [&](Rendering rendering, Depth depth) {
    uint8_t out[kPadded * 6];
    const pcd::colour::Converter convert = kernel.converter(pcd::Channels::BGR, depth);
    const uint32_t pixel = pcd::pixelBytes(depth);
    convert(luma, c1, c2, kPadded, pcd::colour::toneFor(rendering), out, pixel);
    std::vector<uint32_t> values;
    for (int i = 0; i < kCount; ++i) {
      const uint8_t* at = out + i * pixel;
      for (uint32_t channel = 1; channel < 3; ++channel) {
        const uint8_t* other = at + channel * pixel / 3;
        EXPECT_TRUE(std::equal(at, at + pixel / 3, other)) << "neutral: every channel alike";
      }
      values.push_back(depth == Depth::Bytes ? at[0] : at[0] | at[1] << 8);
    }
    return values;
  };
  const std::vector<uint32_t> keep8 = ramp(Rendering::Keep, Depth::Bytes), keep16 = ramp(Rendering::Keep, Depth::Words);
  EXPECT_TRUE(std::is_sorted(keep8.begin(), keep8.end()));
  EXPECT_TRUE(std::is_sorted(keep16.begin(), keep16.end()));
  EXPECT_GE(std::set<uint32_t>(keep8.begin(), keep8.end()).size(), 18u);
  EXPECT_GE(std::set<uint32_t>(keep16.begin(), keep16.end()).size(), 68u);
  EXPECT_GE(keep8.front(), 230u);
  EXPECT_LE(keep8.front(), 240u);
  EXPECT_EQ(keep8.back(), 255u);
  EXPECT_EQ(keep16.back(), 65535u);

  const std::vector<uint32_t> full8 = ramp(Rendering::Full, Depth::Bytes), full16 = ramp(Rendering::Full, Depth::Words);
  for (int i = 0; i < kCount; ++i) {
    EXPECT_NEAR(full8[i], kFirst + i, 1) << "Y = " << kFirst + i;
    EXPECT_NEAR(full16[i], (kFirst + i) * 257, 2) << "Y = " << kFirst + i;
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, NeutralRamp, testing::ValuesIn(pcd::kernels()),
                         [](const testing::TestParamInfo<pcd::Kernel>& kernel) {
                           return std::string(kernel.param.name);
                         });

}  // namespace
