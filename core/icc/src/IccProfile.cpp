#include "pcd/IccProfile.h"

#include <lcms2.h>

#include <algorithm>
#include <memory>
#include <string>

namespace pcd::icc {

namespace {

struct ProfileCloser {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct CurveFreer {
  void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};
struct MluFreer {
  void operator()(cmsMLU* mlu) const { cmsMLUfree(mlu); }
};

bool writeText(cmsHPROFILE profile, cmsTagSignature tag, const std::string& text) {
  const std::unique_ptr<cmsMLU, MluFreer> mlu(cmsMLUalloc(nullptr, 1));
  return mlu && cmsMLUsetASCII(mlu.get(), "en", "US", text.c_str()) && cmsWriteTag(profile, tag, mlu.get());
}

cmsCIExyY xyY(const Chromaticity& c) { return {c.x, c.y, 1}; }

// The header's fields that LittleCMS fills from the machine it runs on: the dateTimeNumber
// (six big-endian 16-bit fields from byte 24), and the primary platform at byte 40, which
// differs between the Windows build and the native one; none is named (0), as ICC allows.
void fixHeader(std::vector<uint8_t>& bytes) {
  const uint16_t fields[6] = {kProfileDate[0], kProfileDate[1], kProfileDate[2], 0, 0, 0};
  for (int i = 0; i < 6; ++i) {
    bytes[24 + 2 * i] = static_cast<uint8_t>(fields[i] >> 8);
    bytes[25 + 2 * i] = static_cast<uint8_t>(fields[i]);
  }
  std::fill(bytes.begin() + 40, bytes.begin() + 44, uint8_t{0});
}

}  // namespace

std::vector<uint8_t> profileFor(ColourSpace space, White white) {
  const SpaceDefinition& definition = definitionOf(space);
  const Transfer& t = definition.transfer;
  // A pure gamma is ICC's parametric curve of type 1, the rest type 4.
  const bool pureGamma = t.c == 0 && t.d == 0 && t.b == 0 && t.a == 1;
  const double parameters[5] = {t.gamma, t.a, t.b, t.c, t.d};
  const std::unique_ptr<cmsToneCurve, CurveFreer> curve(
      pureGamma ? cmsBuildGamma(nullptr, t.gamma) : cmsBuildParametricToneCurve(nullptr, 4, parameters));
  if (!curve) return {};
  cmsToneCurve* curves[3] = {curve.get(), curve.get(), curve.get()};
  const cmsCIExyY whitePoint = xyY(chromaticityOf(white));
  const Primaries own = primariesOf(space, white);
  const cmsCIExyYTRIPLE primaries = {xyY(own.red), xyY(own.green), xyY(own.blue)};
  const std::unique_ptr<void, ProfileCloser> profile(cmsCreateRGBProfile(&whitePoint, &primaries, curves));
  if (!profile) return {};
  if (!writeText(profile.get(), cmsSigProfileDescriptionTag, describeSpace(space, white)) ||
      !writeText(profile.get(), cmsSigCopyrightTag, "No copyright, use freely")) {
    return {};
  }
  cmsUInt32Number size = 0;
  if (!cmsSaveProfileToMem(profile.get(), nullptr, &size) || size < 128) return {};
  std::vector<uint8_t> bytes(size);
  if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size)) return {};
  fixHeader(bytes);
  return bytes;
}

}  // namespace pcd::icc
