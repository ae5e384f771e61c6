// Writer to decoder, for every rotation code and level: the decoder must present the
// picture the writer was given, upright.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "Fixtures.h"
#include "pcd/Scene.h"

namespace {

using pcd::Level;

class RoundTrip : public ::testing::TestWithParam<std::tuple<uint8_t, Level>> {
 protected:
  uint8_t rotation() const { return std::get<0>(GetParam()); }
  Level level() const { return std::get<1>(GetParam()); }

  // The scene as the writer got it, reduced to the level's size.
  pcd::writer::RgbImage expected(const std::string& scene) const {
    pcd::writer::RgbImage upright;
    EXPECT_TRUE(pcd::writer::makeScene(scene, rotation(), upright));
    return pcd::test::boxFilter(upright, pcd::test::reduction(level()));
  }

  // Calls difference(x, y, decoded minus expected) for every channel of every pixel of
  // the scene as decoded.
  template <typename Difference>
  void compare(const std::string& scene, Difference difference) const {
    const pcd::writer::RgbImage want = expected(scene);
    const pcd::test::Decoded d = pcd::test::decodeAll(pcd::test::scenePac(scene, rotation()), level());
    ASSERT_EQ(d.width, want.width);
    ASSERT_EQ(d.height, want.height);
    for (uint32_t y = 0; y < want.height; ++y) {
      for (uint32_t x = 0; x < want.width; ++x) {
        for (int channel = 0; channel < 3; ++channel) {
          difference(x, y, d.upright(x, y)[2 - channel] - want.at(x, y)[channel]);
        }
      }
    }
  }
};

TEST_P(RoundTrip, GradientWithin40dB) {
  double squares = 0, samples = 0;
  compare("gradient", [&](uint32_t, uint32_t, int error) {
    squares += error * error;
    ++samples;
  });
  ASSERT_GT(samples, 0);
  EXPECT_GE(10 * std::log10(255.0 * 255.0 * samples / std::max(squares, 1.0)), 40.0);
}

// Every pixel of the marker differs from its neighbours by more than rounding, so this
// holds only if each pixel is at its exact place.
TEST_P(RoundTrip, MarkerEveryPixelInPlace) {
  // Luma is rounded once per level on the way down, 1.3584 display steps a time.
  const int tolerance = level() == Level::Base ? 1 : level() == Level::BaseOver4 ? 2 : 3;
  uint32_t misplaced = 0;
  compare("marker", [&](uint32_t x, uint32_t y, int error) {
    if (std::abs(error) > tolerance && misplaced++ == 0) {
      ADD_FAILURE() << "first misplaced pixel at upright (" << x << ", " << y << "), off by " << error;
    }
  });
  EXPECT_EQ(misplaced, 0u);
}

std::string caseName(const ::testing::TestParamInfo<RoundTrip::ParamType>& info) {
  static const char* const kLevels[] = {"BaseOver16", "BaseOver4", "Base"};
  return "Rotation" + std::to_string(std::get<0>(info.param)) + "_" + kLevels[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(AllRotationsAndLevels, RoundTrip,
                         ::testing::Combine(::testing::Values<uint8_t>(0, 1, 2, 3),
                                            ::testing::Values(Level::BaseOver16, Level::BaseOver4, Level::Base)),
                         caseName);

}  // namespace
