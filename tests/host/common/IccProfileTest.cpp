// The profiles the outputs carry, opened by LittleCMS (in the Windows build the one built
// from Debian's sources): small, version 4, described by their space and white, the white
// they are built on given by their chromatic adaptation, and the curves the space defines.
#include <gtest/gtest.h>
#include <lcms2.h>
#include <lcms2_plugin.h>

#include <cmath>
#include <string>
#include <vector>

#include "pcd/IccProfile.h"

namespace {

using pcd::ColourSpace;
using pcd::White;

struct Opened {
  explicit Opened(const std::vector<uint8_t>& bytes)
      : handle(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()))) {}
  ~Opened() {
    if (handle) cmsCloseProfile(handle);
  }
  cmsHPROFILE handle;
};

std::string description(cmsHPROFILE profile) {
  char text[256] = {};
  cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
  return text;
}

TEST(IccProfile, EverySpaceAndWhite) {
  for (const ColourSpace space : {ColourSpace::Srgb, ColourSpace::AdobeRgb, ColourSpace::ProPhoto, ColourSpace::Linear}) {
    for (const White white : {White::D65, White::D50}) {
      const std::vector<uint8_t> bytes = pcd::icc::profileFor(space, white);
      const std::string expected = pcd::describeSpace(space, white);
      SCOPED_TRACE(expected);
      ASSERT_FALSE(bytes.empty());
      EXPECT_LT(bytes.size(), 1024u) << "parametric curves, no tables";
      EXPECT_EQ(bytes, pcd::icc::profileFor(space, white)) << "the same bytes every time";
      const Opened profile(bytes);
      ASSERT_NE(profile.handle, nullptr);
      EXPECT_EQ(description(profile.handle), expected);
      EXPECT_GE(cmsGetProfileVersion(profile.handle), 4.0);
      EXPECT_EQ(cmsGetColorSpace(profile.handle), cmsSigRgbData);
      EXPECT_EQ(cmsGetDeviceClass(profile.handle), cmsSigDisplayClass);
      EXPECT_TRUE(cmsIsMatrixShaper(profile.handle));
      // Version 4 puts the media white at the connection space's D50; the adaptation from
      // the space's own white says which it is: the inverse adaptation of D50.
      const auto* adaptation = static_cast<const cmsMAT3*>(cmsReadTag(profile.handle, cmsSigChromaticAdaptationTag));
      ASSERT_NE(adaptation, nullptr);
      cmsMAT3 inverse;
      ASSERT_TRUE(_cmsMAT3inverse(adaptation, &inverse));
      const cmsVEC3 d50 = {{cmsD50_XYZ()->X, cmsD50_XYZ()->Y, cmsD50_XYZ()->Z}};
      cmsVEC3 own;
      _cmsMAT3eval(&own, &inverse, &d50);
      const double sum = own.n[0] + own.n[1] + own.n[2];
      const pcd::Chromaticity chosen = pcd::chromaticityOf(white);
      EXPECT_NEAR(own.n[0] / sum, chosen.x, 0.0005);
      EXPECT_NEAR(own.n[1] / sum, chosen.y, 0.0005);
      // The curve decodes as the space defines it, at a few points.
      const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile.handle, cmsSigRedTRCTag));
      ASSERT_NE(curve, nullptr);
      const pcd::Transfer& transfer = pcd::definitionOf(space).transfer;
      for (const float v : {0.01f, 0.03f, 0.2f, 0.5f, 0.9f})
        EXPECT_NEAR(cmsEvalToneCurveFloat(curve, v), pcd::decode(transfer, v), 1e-4) << v;
    }
  }
}

}  // namespace
