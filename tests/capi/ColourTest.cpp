// The rows' colour space, white and exposure through the C API: the core's rows in each, the
// setting applying from the next read, the profile of the space and white, and the values
// refused.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "CapiTestSupport.h"
#include "pcd/IccProfile.h"

namespace photocd::test {
namespace {

const std::string kSamples = PHOTOCD_SAMPLES;

struct ColourCase {
  int space, white;
  double exposure;
  pcd::OutputColour core;
};
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.space << " " << c.white << " " << c.exposure; }

class Colours : public ::testing::TestWithParam<ColourCase> {};

// Set after the open, at 16 bits: the core's rows in that space, and the profile
// pcd2bmp embeds for it.
TEST_P(Colours, TheCoresRowsAndProfile) {
  const ColourCase c = GetParam();
  const std::vector<uint8_t> file = readFile(kSamples + "/landscape.pcd");
  Handle image = create();
  ASSERT_EQ(photocd_open_memory(image.get(), file.data(), file.size()), PHOTOCD_OK);
  ASSERT_EQ(photocd_set_level(image.get(), PHOTOCD_LEVEL_BASE), PHOTOCD_OK);
  ASSERT_EQ(photocd_set_colour(image.get(), c.space, c.white, c.exposure), PHOTOCD_OK);
  const std::vector<uint8_t> rows = readAll(image.get(), {PHOTOCD_BGR, 16, 1, 768 * 6});
  EXPECT_TRUE(rows == coreRows(file, pcd::Level::Base, pcd::Rendering::Keep, pcd::Depth::Words, c.core).rows);
  EXPECT_FALSE(rows == coreRows(file, pcd::Level::Base, pcd::Rendering::Keep, pcd::Depth::Words).rows);

  const void* data = nullptr;
  size_t size = 0;
  ASSERT_EQ(photocd_get_icc_profile(image.get(), &data, &size), PHOTOCD_OK);
  const std::vector<uint8_t> want = pcd::icc::profileFor(c.core.space, c.core.white);
  ASSERT_EQ(size, want.size());
  EXPECT_EQ(std::memcmp(data, want.data(), size), 0);
  const auto* bytes = static_cast<const uint8_t*>(data);
  EXPECT_EQ(uint32_t{bytes[0]} << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3], size);  // the header's size
  EXPECT_EQ(std::memcmp(bytes + 36, "acsp", 4), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Spaces, Colours,
    ::testing::Values(ColourCase{PHOTOCD_COLOUR_ADOBE_RGB, PHOTOCD_WHITE_D65, 0, {pcd::ColourSpace::AdobeRgb}},
                      ColourCase{PHOTOCD_COLOUR_PROPHOTO, PHOTOCD_WHITE_D50, 1,
                                 {pcd::ColourSpace::ProPhoto, pcd::White::D50, 1}},
                      ColourCase{PHOTOCD_COLOUR_LINEAR, PHOTOCD_WHITE_D65, -0.5, {pcd::ColourSpace::Linear, pcd::White::D65, -0.5}},
                      ColourCase{PHOTOCD_COLOUR_SRGB, PHOTOCD_WHITE_D50, 0, {pcd::ColourSpace::Srgb, pcd::White::D50}}));

// The default is standard sRGB and its profile, also before any open; the last good setting
// stays when a value is refused.
TEST(CApiColour, DefaultAndRefusedValues) {
  Handle image = create();
  const void* data = nullptr;
  size_t size = 0;
  ASSERT_EQ(photocd_get_icc_profile(image.get(), &data, &size), PHOTOCD_OK);
  EXPECT_EQ(std::vector<uint8_t>(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size),
            pcd::icc::profileFor(pcd::ColourSpace::Srgb, pcd::White::D65));
  ASSERT_EQ(photocd_set_colour(image.get(), PHOTOCD_COLOUR_ADOBE_RGB, PHOTOCD_WHITE_D65, 3), PHOTOCD_OK);
  struct Refused {
    int space, white;
    double exposure;
    const char* words;
  };
  for (const Refused& r : {Refused{4, 0, 0, "no such colour space"}, Refused{-1, 0, 0, "no such colour space"},
                           Refused{0, 2, 0, "no such white"}, Refused{0, 0, 3.01, "an exposure outside -3 to +3 EV"},
                           Refused{0, 0, -4, "an exposure outside -3 to +3 EV"},
                           Refused{0, 0, std::nan(""), "an exposure outside -3 to +3 EV"}}) {
    EXPECT_EQ(photocd_set_colour(image.get(), r.space, r.white, r.exposure), PHOTOCD_ERROR_ARGUMENT);
    EXPECT_STREQ(photocd_message(image.get()), r.words);
  }
  ASSERT_EQ(photocd_get_icc_profile(image.get(), &data, &size), PHOTOCD_OK);
  EXPECT_EQ(size, pcd::icc::profileFor(pcd::ColourSpace::AdobeRgb, pcd::White::D65).size());
  EXPECT_EQ(photocd_get_icc_profile(image.get(), nullptr, &size), PHOTOCD_ERROR_ARGUMENT);
  EXPECT_EQ(photocd_set_colour(nullptr, 0, 0, 0), PHOTOCD_ERROR_ARGUMENT);
}

// An overview's contact sheet and a thumbnail of it are converted too.
TEST(CApiColour, OverviewsToo) {
  std::vector<uint8_t> overview(10240 + 36864, 0);
  std::memcpy(overview.data(), "PCD_OPA", 7);
  overview[11] = 1;
  for (size_t i = 10240; i < overview.size(); ++i) overview[i] = static_cast<uint8_t>(i % 3 == 0 ? 200 : 90);
  Handle image = create();
  ASSERT_EQ(photocd_open_memory(image.get(), overview.data(), overview.size()), PHOTOCD_OK);
  ASSERT_EQ(photocd_select_thumbnail(image.get(), 0), PHOTOCD_OK);
  const photocd_layout layout{PHOTOCD_RGB, 8, 0, 192 * 3};
  const std::vector<uint8_t> srgb = readAll(image.get(), layout);
  ASSERT_EQ(photocd_set_colour(image.get(), PHOTOCD_COLOUR_LINEAR, PHOTOCD_WHITE_D65, 0), PHOTOCD_OK);
  const std::vector<uint8_t> linear = readAll(image.get(), layout);
  ASSERT_EQ(linear.size(), srgb.size());
  EXPECT_FALSE(linear == srgb);
}

}  // namespace
}  // namespace photocd::test
