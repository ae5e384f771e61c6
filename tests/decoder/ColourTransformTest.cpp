// The conversion into other spaces, whites and exposures, against LittleCMS through our own
// profiles: the sRGB output's value (the linear space: the scan's light) converted by
// LittleCMS into the target is what the transform gives, and the transform's output
// converted back gives it again, whatever the white; neutral stays neutral in the connection
// space with either white; exposure works on the scan's linear light before the roll-off,
// which keeps every stored step above white a step; and the linear space is the scan's light.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ColourTransform.h"
#include "pcd/IccProfile.h"
#include "pcd/Settings.h"
#include "RowPair.h"
#include "Tone.h"

namespace {

using pcd::ColourSpace;
using pcd::OutputColour;
using pcd::Rendering;
using pcd::White;
using pcd::colour::Transform;

struct Profile {
  explicit Profile(ColourSpace space, White white) : bytes(pcd::icc::profileFor(space, white)) {
    handle = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
  }
  ~Profile() {
    if (handle) cmsCloseProfile(handle);
  }
  std::vector<uint8_t> bytes;
  cmsHPROFILE handle = nullptr;
};

// LittleCMS in floating point, unbounded: values beyond 0..1 go through as they are.
struct FloatTransform {
  FloatTransform(cmsHPROFILE from, cmsHPROFILE to, cmsUInt32Number outFormat = TYPE_RGB_DBL)
      : handle(cmsCreateTransform(from, TYPE_RGB_DBL, to, outFormat, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE)) {}
  ~FloatTransform() {
    if (handle) cmsDeleteTransform(handle);
  }
  void apply(const double (&in)[3], double (&out)[3]) const { cmsDoTransform(handle, in, out, 1); }
  cmsHTRANSFORM handle;
};

struct Target {
  ColourSpace space;
  White white;
};

std::string nameOf(const testing::TestParamInfo<Target>& info) {
  std::string name = std::string(pcd::colourSpaceName(info.param.space)) + "_" + pcd::whiteName(info.param.white);
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

std::vector<Target> everyTarget() {
  std::vector<Target> targets;
  for (const ColourSpace space : {ColourSpace::Srgb, ColourSpace::AdobeRgb, ColourSpace::ProPhoto, ColourSpace::Linear})
    for (const White white : {White::D65, White::D50}) targets.push_back({space, white});
  return targets;
}

// Display values (red, green, blue) over the decode's range, neutral and saturated, with
// channels just above black beside bright ones: converted back, the bright channels' errors
// reach those through sRGB's steep dark segment.
std::vector<std::array<double, 3>> displayGrid() {
  std::vector<double> values = {3, 8};
  for (double v = -120; v <= 360; v += 40) values.push_back(v);
  std::vector<std::array<double, 3>> grid;
  for (const double r : values)
    for (const double g : values)
      for (const double b : values) grid.push_back({r, g, b});
  return grid;
}

// What the transform starts from in a target's terms, before any clip: the sRGB output's
// value, or for the linear space the scan's light on the linear profile's scale.
struct Source {
  explicit Source(ColourSpace target) : linear(target == ColourSpace::Linear), profile(linear ? ColourSpace::Linear : ColourSpace::Srgb, White::D65) {}
  double value(double display) const {
    return linear ? pcd::colour::sceneLight(Rendering::Keep, 0, display)
                  : pcd::colour::renderedValue(Rendering::Keep, 0, display);
  }
  bool linear;
  Profile profile;
};

class ToTarget : public testing::TestWithParam<Target> {};

TEST_P(ToTarget, AgreesWithLittleCmsBothWays) {
  const Target& target = GetParam();
  const Source source(target.space);
  const Profile profile(target.space, target.white);
  ASSERT_NE(source.profile.handle, nullptr);
  ASSERT_NE(profile.handle, nullptr);
  const FloatTransform forward(source.profile.handle, profile.handle), back(profile.handle, source.profile.handle);
  const std::unique_ptr<Transform> transform = Transform::make(Rendering::Keep, {target.space, target.white, 0});
  ASSERT_TRUE(transform);
  const pcd::Transfer& transfer = pcd::definitionOf(target.space).transfer;
  double worstForward = 0, worstBack = 0;
  int roundTrips = 0;
  for (const auto& display : displayGrid()) {
    double rendered[3], expected[3], ours[3];
    for (int c = 0; c < 3; ++c) rendered[c] = source.value(display[c]);
    // LittleCMS extends the curves below 0 by their linear segments, the transform by the
    // curves mirrored (NegativeValues below): only values of 0 and above compare.
    if (std::any_of(rendered, rendered + 3, [](double v) { return v < 0; })) continue;
    forward.apply(rendered, expected);
    uint16_t out[3];
    transform->convert({display[0], display[1], display[2]}, out);
    for (int c = 0; c < 3; ++c) {
      ours[c] = out[c] / 65535.0;
      // A pure gamma's slope is endless at 0, where the profile's rounded colorants leave
      // LittleCMS a few millionths from the light: near 0 the light compares.
      const double theirs = std::clamp(expected[c], 0.0, 1.0);
      worstForward = std::max(worstForward, theirs < 0.05 ? std::fabs(pcd::decode(transfer, ours[c]) - pcd::decode(transfer, theirs))
                                                         : std::fabs(ours[c] - theirs));
    }
    // Back where the source clips no channel: with either white the target holds it.
    if (!std::all_of(rendered, rendered + 3, [](double x) { return x > 0.002 && x < 0.998; })) continue;
    double again[3];
    back.apply(ours, again);
    ++roundTrips;
    for (int c = 0; c < 3; ++c) worstBack = std::max(worstBack, std::fabs(again[c] - rendered[c]));
  }
  EXPECT_LT(worstForward, 0.0005) << "of full scale";
  // The bound for 16-bit outputs: 0.1 % of the source's scale.
  EXPECT_GT(roundTrips, 200);
  EXPECT_LT(worstBack, 0.001);
}

INSTANTIATE_TEST_SUITE_P(EverySpace, ToTarget, testing::ValuesIn(everyTarget()), nameOf);

// Saturated colours decode to negative sRGB values; ProPhoto holds them, and its output
// through its profile is the same light as the unclipped sRGB values (curves mirrored below
// 0) through the linear profile, whose curves pass negative values as they are.
TEST(NegativeValues, ReachProPhotoUnclipped) {
  const Profile prophoto(ColourSpace::ProPhoto, White::D50), linear(ColourSpace::Linear, White::D65);
  cmsHPROFILE xyz = cmsCreateXYZProfile();
  const FloatTransform measure(prophoto.handle, xyz, TYPE_XYZ_DBL), expect(linear.handle, xyz, TYPE_XYZ_DBL);
  cmsCloseProfile(xyz);
  const auto transform = Transform::make(Rendering::Keep, {ColourSpace::ProPhoto, White::D50, 0});
  const pcd::Transfer& srgb = pcd::definitionOf(ColourSpace::Srgb).transfer;
  int held = 0;
  for (const auto& display : displayGrid()) {
    double light[3];
    for (int c = 0; c < 3; ++c) light[c] = pcd::decode(srgb, pcd::colour::renderedValue(Rendering::Keep, 0, display[c]));
    if (std::none_of(light, light + 3, [](double v) { return v < -0.01; })) continue;
    uint16_t out[3];
    transform->convert({display[0], display[1], display[2]}, out);
    if (std::any_of(out, out + 3, [](uint16_t v) { return v == 0 || v == 65535; })) continue;  // beyond ProPhoto too
    ++held;
    const double pixel[3] = {out[0] / 65535.0, out[1] / 65535.0, out[2] / 65535.0};
    cmsCIEXYZ measured, expected;
    cmsDoTransform(measure.handle, pixel, &measured, 1);
    cmsDoTransform(expect.handle, light, &expected, 1);
    EXPECT_NEAR(measured.X, expected.X, 0.001);
    EXPECT_NEAR(measured.Y, expected.Y, 0.001);
    EXPECT_NEAR(measured.Z, expected.Z, 0.001);
  }
  EXPECT_GT(held, 100);
}

TEST(White, NeutralRampStaysNeutralInTheConnectionSpace) {
  for (const ColourSpace space : {ColourSpace::Srgb, ColourSpace::AdobeRgb, ColourSpace::ProPhoto, ColourSpace::Linear}) {
    for (const White white : {White::D65, White::D50}) {
      const Profile profile(space, white);
      cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
      const FloatTransform toLab(profile.handle, lab, TYPE_Lab_DBL);
      cmsCloseProfile(lab);
      const std::unique_ptr<Transform> transform = Transform::make(Rendering::Keep, {space, white, 0});
      for (int y = 8; y <= 255; y += 8) {
        const double d = 1.3584 * y;
        uint16_t out[3];
        transform->convert({d, d, d}, out);
        const double rgb[3] = {out[0] / 65535.0, out[1] / 65535.0, out[2] / 65535.0};
        cmsCIELab result;
        cmsDoTransform(toLab.handle, rgb, &result, 1);
        EXPECT_NEAR(result.a, 0, 0.3) << pcd::describeSpace(space, white) << " at Y " << y;
        EXPECT_NEAR(result.b, 0, 0.3) << pcd::describeSpace(space, white) << " at Y " << y;
      }
    }
  }
}

// The display value of a neutral of the scan's linear light l.
double displayOf(double light) { return pcd::colour::kWhiteDisplay * pcd::colour::bt709Encode(light); }

uint16_t neutralOut(const Transform& transform, double display) {
  uint16_t out[3];
  transform.convert({display, display, display}, out);
  return out[1];
}

std::unique_ptr<Transform> exposed(Rendering rendering, ColourSpace space, double exposure) {
  OutputColour colour;
  colour.space = space;
  colour.exposure = exposure;
  return Transform::make(rendering, colour);
}

TEST(Exposure, ScalesTheScansLinearLightBelowTheKnee) {
  // The knee of keep, in the scan's light: the display value 200.
  const double knee = pcd::colour::bt709Decode(pcd::colour::kKnee / pcd::colour::kWhiteDisplay);
  for (const ColourSpace space : {ColourSpace::Srgb, ColourSpace::Linear, ColourSpace::ProPhoto}) {
    const auto plain = exposed(Rendering::Keep, space, 0);
    const auto darker = exposed(Rendering::Keep, space, -1), brighter = exposed(Rendering::Keep, space, 1);
    for (double light = 0.002; light < knee; light *= 1.25) {
      EXPECT_NEAR(neutralOut(*darker, displayOf(light)), neutralOut(*plain, displayOf(light / 2)), 7) << light;
      if (2 * light < knee) {
        EXPECT_NEAR(neutralOut(*brighter, displayOf(light)), neutralOut(*plain, displayOf(2 * light)), 7) << light;
      }
    }
  }
}

// Brightening keeps every stored neutral step above white a 16-bit step of its own, up to
// the top code, which reaches the top; darkening leaves room for the detail there.
TEST(Exposure, BrighterKeepsEveryStoredStepWithKeep) {
  for (const ColourSpace space : {ColourSpace::Srgb, ColourSpace::ProPhoto, ColourSpace::Linear}) {
    for (const double exposure : {0.05, 0.25, 0.5, 1.0, 2.0, 3.0}) {
      const auto brighter = exposed(Rendering::Keep, space, exposure);
      uint16_t previous = 0;
      for (int y = 1; y <= 255; ++y) {
        const uint16_t out = neutralOut(*brighter, 1.3584 * y);
        EXPECT_GT(out, previous) << pcd::colourSpaceName(space) << " at EV " << exposure << ", Y " << y;
        previous = out;
      }
      EXPECT_EQ(previous, 65535) << pcd::colourSpaceName(space) << " at EV " << exposure;
    }
    EXPECT_LT(neutralOut(*exposed(Rendering::Keep, space, -1), 1.3584 * 255), 65535 * 0.95);
  }
}

// The linear space holds the scan's light: reference white 1 and an 18 % grey 0.18 as clip
// leaves them, 2^EV times either with exposure, keep the same up to its knee (about 0.65)
// and rolled off above, full on the scale of the brightest stored neutral (about 2).
TEST(LinearSpace, HoldsTheScansLight) {
  const double brightest = pcd::colour::bt709Decode(pcd::colour::kTopNeutral / pcd::colour::kWhiteDisplay);
  const struct {
    Rendering rendering;
    double exposure, light, expected;
  } cases[] = {
      {Rendering::Clip, 0, 0.18, 0.18},  {Rendering::Clip, 0, 0.99, 0.99},         {Rendering::Clip, 0, 0.02, 0.02},
      {Rendering::Clip, 1, 0.18, 0.36},  {Rendering::Clip, -1, 0.99, 0.495},      {Rendering::Clip, 1, 0.6, 1},
      {Rendering::Keep, 0, 0.18, 0.18},  {Rendering::Keep, 0, 0.6, 0.6},     {Rendering::Keep, 1, 0.18, 0.36},
      {Rendering::Keep, -1, 0.18, 0.09}, {Rendering::Keep, 3, 0.05, 0.4},    {Rendering::Keep, 0, brightest, 1},
      {Rendering::Full, 0, 0.18, 0.18 / brightest}, {Rendering::Full, 1, 0.18, 0.18 / brightest},
      {Rendering::Full, -1, 1, 0.5 / brightest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(pcd::renderingName(c.rendering)) + " at EV " + std::to_string(c.exposure) + ", light " +
                 std::to_string(c.light));
    const auto transform = exposed(c.rendering, ColourSpace::Linear, c.exposure);
    EXPECT_NEAR(neutralOut(*transform, displayOf(c.light)) / 65535.0, c.expected, 0.0003);
  }
  // Above the knee keep still rises to 1 at the brightest light, white below it.
  const auto keep = exposed(Rendering::Keep, ColourSpace::Linear, 0);
  const double white = neutralOut(*keep, displayOf(1)) / 65535.0;
  EXPECT_GT(white, 0.8);
  EXPECT_LT(white, 0.95);
}

TEST(Exposure, IsAPlainGainWithClip) {
  const auto plain = exposed(Rendering::Clip, ColourSpace::Srgb, 0), brighter = exposed(Rendering::Clip, ColourSpace::Srgb, 1);
  for (double light = 0.002; light < 1.0; light *= 1.2)
    EXPECT_NEAR(neutralOut(*brighter, displayOf(light)), neutralOut(*plain, displayOf(2 * light)), 7) << light;
  EXPECT_EQ(neutralOut(*brighter, displayOf(0.8)), 65535) << "clipped, as the gain makes it";
}

// Every kernel hands the transform each pixel's own sums, forwards and backwards, at both
// depths and in every order of the channels (alpha opaque): through a transform to sRGB at exposure 0 the rows are the kernel's own keep
// rendering, within the 8-bit roll-off's fixed point (one code) and the 16-bit rounding.
TEST(Kernels, HandTheTransformTheirSumsInPixelOrder) {
  constexpr uint32_t kCount = 64;
  uint8_t luma[kCount];
  int16_t chroma1[kCount], chroma2[kCount];
  for (uint32_t i = 0; i < kCount; ++i) {
    luma[i] = static_cast<uint8_t>((i * 37 + 11) % 256);
    chroma1[i] = static_cast<int16_t>((i * 83 + 7) % 4081);
    chroma2[i] = static_cast<int16_t>((i * 131 + 2000) % 4081);
  }
  const std::unique_ptr<Transform> transform = Transform::make(Rendering::Keep, {});
  const pcd::colour::Tone through{pcd::colour::matrix(1.0), false, transform.get()};
  for (const pcd::Kernel& kernel : pcd::kernels()) {
    for (const pcd::Channels channels : {pcd::Channels::BGR, pcd::Channels::RGB, pcd::Channels::RGBA, pcd::Channels::BGRA}) {
      for (const pcd::Depth depth : {pcd::Depth::Bytes, pcd::Depth::Words}) {
        for (const ptrdiff_t direction : {1, -1}) {
          SCOPED_TRACE(std::string(kernel.name) + " channels " + std::to_string(static_cast<int>(channels)) +
                       (depth == pcd::Depth::Bytes ? " bytes" : " words") + (direction > 0 ? "" : " backwards"));
          const ptrdiff_t pixel = pcd::pixelBytes(channels, depth);
          const pcd::colour::Converter convert = kernel.converter(channels, depth);
          std::vector<uint8_t> own(kCount * pixel), converted(kCount * pixel);
          const ptrdiff_t start = direction > 0 ? 0 : (kCount - 1) * pixel;
          convert(luma, chroma1, chroma2, kCount, pcd::colour::toneFor(Rendering::Keep), own.data() + start,
                  direction * pixel);
          convert(luma, chroma1, chroma2, kCount, through, converted.data() + start, direction * pixel);
          int worst = 0;
          for (size_t i = 0; i < own.size(); i += depth == pcd::Depth::Bytes ? 1 : 2) {
            const int a = depth == pcd::Depth::Bytes ? own[i] : own[i] | own[i + 1] << 8;
            const int b = depth == pcd::Depth::Bytes ? converted[i] : converted[i] | converted[i + 1] << 8;
            worst = std::max(worst, std::abs(a - b));
          }
          EXPECT_LE(worst, depth == pcd::Depth::Bytes ? 1 : 8);
        }
      }
    }
  }
}

// The settings' values: names in any letter case, exposure as a plain decimal in range, and
// the first refused variable named.
TEST(ColourSettings, ParseOnlyTheirValues) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } exposures[] = {{"0", true, 0},      {"+1", true, 1},     {"-0.5", true, -0.5}, {".5", true, 0.5},
                   {"3", true, 3},      {"-3.0", true, -3},  {"3.01", false, 0},   {"-4", false, 0},
                   {"", false, 0},      {"+", false, 0},     {".", false, 0},      {"1e0", false, 0},
                   {"0x1", false, 0},   {"inf", false, 0},   {"nan", false, 0},    {" 1", false, 0},
                   {"1 ", false, 0},    {"1,5", false, 0},   {nullptr, false, 0}};
  for (const auto& c : exposures) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    double exposure = 99;
    EXPECT_EQ(pcd::parseExposure(c.text, exposure), c.ok);
    EXPECT_EQ(exposure, c.ok ? c.value : 99);
  }
  ColourSpace space = ColourSpace::Srgb;
  EXPECT_TRUE(pcd::parseColourSpace("ProPhoto", space) && space == ColourSpace::ProPhoto);
  EXPECT_TRUE(pcd::parseColourSpace("ADOBE-RGB", space) && space == ColourSpace::AdobeRgb);
  EXPECT_FALSE(pcd::parseColourSpace("adobe", space));
  EXPECT_FALSE(pcd::parseColourSpace("srgb ", space));
  White white = White::D65;
  EXPECT_TRUE(pcd::parseWhite("D50", white) && white == White::D50);
  EXPECT_FALSE(pcd::parseWhite("d5", white));

  pcd::SettingValues values;
  values.colour = "linear";
  values.white = "";
  values.exposure = "-1";
  pcd::Settings settings;
  ASSERT_EQ(pcd::readSettings(values, settings), pcd::Error::Ok);
  EXPECT_EQ(settings.colour.space, ColourSpace::Linear);
  EXPECT_EQ(settings.colour.white, White::D65) << "empty is the default";
  EXPECT_EQ(settings.colour.exposure, -1);
  values.white = "d60";
  values.exposure = "9";
  const char* rejected = nullptr;
  EXPECT_EQ(pcd::readSettings(values, settings, &rejected), pcd::Error::BadSetting);
  EXPECT_STREQ(rejected, pcd::kWhiteSetting) << "the first refused";
}

// The Windows program hands the library its exposure as PCDLIB_EXPOSURE's text: the same
// number must come back, or its rows would differ from the native program's.
TEST(ColourSettings, AnExposureNameReadsBackAsTheSameNumber) {
  for (const double exposure : {-3.0, -1.0, -0.0, 0.0, 0.1, 1.0 / 3, 1e-7, 5e-324, 2.75, 3.0}) {
    const std::string name = pcd::exposureName(exposure);
    double read = 99;
    EXPECT_TRUE(pcd::parseExposure(name.c_str(), read)) << name;
    EXPECT_EQ(read, exposure) << name;
  }
  EXPECT_EQ(pcd::exposureName(-1), "-1");
  EXPECT_EQ(pcd::exposureName(0.25), "0.25");
}

}  // namespace
