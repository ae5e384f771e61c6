/*
 * Defines the output colour spaces and converts settings text to spaces, whites and exposures, and
 * these back to names. Primaries and curves come from one constant table indexed by the
 * enumerator, and decode and encode work from a curve's five numbers, so a new curve of this shape
 * needs data and no code. When the white asked for is not the space's own, primariesOf moves the
 * primaries through the Bradford matrix.
 */
#include "pcd/ColourSpace.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "Adaptation.h"
#include "SettingNames.h"

namespace pcd {

namespace {

constexpr Chromaticity kD65{0.3127, 0.3290}, kD50{0.3457, 0.3585};

// sRGB: 12.92 L below 0.0031308, else 1.055 L^(1/2.4) - 0.055; decoded, the joint is at
// 0.04045. ProPhoto: 16 L below 1/512, else L^(1/1.8), so the joint is at 16/512.
constexpr SpaceDefinition kSpaces[] = {
    {"srgb", "sRGB (IEC 61966-2-1)", "sRGB", White::D65, {0.640, 0.330}, {0.300, 0.600}, {0.150, 0.060},
     {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045}},
    {"adobe-rgb", "Adobe RGB (1998)", "Adobe RGB (1998)", White::D65, {0.640, 0.330}, {0.210, 0.710}, {0.150, 0.060}, {563.0 / 256, 1, 0, 0, 0}},
    {"prophoto", "ProPhoto RGB (ROMM, ISO 22028-2)", "ProPhoto RGB", White::D50, {0.7347, 0.2653}, {0.1596, 0.8404}, {0.0366, 0.0001},
     {1.8, 1, 0, 1.0 / 16, 16.0 / 512}},
    {"linear", "scene-linear BT.709 (the scan's linear light, sRGB primaries)", "scene-linear BT.709", White::D65, {0.640, 0.330}, {0.300, 0.600}, {0.150, 0.060},
     {1, 1, 0, 0, 0}},
};

constexpr NamedValue<ColourSpace> kSpaceNames[] = {{"srgb", ColourSpace::Srgb},
                                                   {"adobe-rgb", ColourSpace::AdobeRgb},
                                                   {"prophoto", ColourSpace::ProPhoto},
                                                   {"linear", ColourSpace::Linear}};
// whiteName indexes this by the enumerator's value, so the entries must stay in the enumerators'
// order.
constexpr NamedValue<White> kWhiteNames[] = {{"d65", White::D65}, {"d50", White::D50}};

// v must be 0 or more; decode takes the sign off first. A pure power curve has d = 0, so its
// linear branch is not taken. For sRGB, 0.5 gives ((0.5 + 0.055) / 1.055)^2.4, about 0.214.
double decodeMagnitude(const Transfer& t, double v) {
  return v >= t.d ? std::pow(t.a * v + t.b, t.gamma) : t.c * v;
}

}  // namespace

// The enumerator's value is the index, so kSpaces must keep the enumerators' order.
const SpaceDefinition& definitionOf(ColourSpace space) { return kSpaces[static_cast<int>(space)]; }

Chromaticity chromaticityOf(White white) { return white == White::D50 ? kD50 : kD65; }

Primaries primariesOf(ColourSpace space, White white) {
  const SpaceDefinition& definition = definitionOf(space);
  const Primaries own{definition.red, definition.green, definition.blue};
  if (white == definition.white) return own;
  colour::Matrix3 adapt;
  colour::bradford(chromaticityOf(definition.white), chromaticityOf(white), adapt);
  const auto adapted = [&adapt](const Chromaticity& c) {
    double xyz[3], moved[3] = {};
    colour::toXyz(c, xyz);
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k) moved[i] += adapt[i][k] * xyz[k];
    // Dividing by the sum takes the brightness out and leaves x and y, so the adapted Y need not
    // be 1.
    const double sum = moved[0] + moved[1] + moved[2];
    return Chromaticity{moved[0] / sum, moved[1] / sum};
  };
  return {adapted(own.red), adapted(own.green), adapted(own.blue)};
}

double decode(const Transfer& transfer, double encoded) {
  return encoded < 0 ? -decodeMagnitude(transfer, -encoded) : decodeMagnitude(transfer, encoded);
}

double encode(const Transfer& t, double linear) {
  const double magnitude = std::fabs(linear);
  // The joint in linear light: where the linear segment ends.
  const double joint = t.c * t.d;
  // For sRGB the joint is 0.04045 / 12.92, about 0.00313. Where c and d are 0 the joint is 0, no
  // magnitude is below it, and the division by c is not reached.
  const double v = magnitude < joint ? magnitude / t.c : (std::pow(magnitude, 1 / t.gamma) - t.b) / t.a;
  return linear < 0 ? -v : v;
}

bool parseColourSpace(const char* text, ColourSpace& space) { return lookUpName(text, kSpaceNames, space); }
bool parseWhite(const char* text, White& white) { return lookUpName(text, kWhiteNames, white); }
const char* colourSpaceNames() { return "srgb, adobe-rgb, prophoto, linear"; }
const char* whiteNames() { return "d65, d50"; }
const char* colourSpaceName(ColourSpace space) { return kSpaces[static_cast<int>(space)].name; }
const char* whiteName(White white) { return kWhiteNames[static_cast<int>(white)].name; }

std::string describeSpace(ColourSpace space, White white) {
  const SpaceDefinition& definition = definitionOf(space);
  if (white == definition.white) return definition.title;
  return std::string(definition.family) + " adapted to " + (white == White::D50 ? "D50" : "D65") + " (Bradford)";
}

bool parseExposure(const char* text, double& exposure) {
  if (text == nullptr) return false;
  const char* at = text;
  if (*at == '+' || *at == '-') ++at;
  // Digits, optionally a point and more digits: no exponent, no hexadecimal, no "inf".
  bool digits = false;
  while (*at >= '0' && *at <= '9') ++at, digits = true;
  if (*at == '.') {
    ++at;
    while (*at >= '0' && *at <= '9') ++at, digits = true;
  }
  // Accepts "2." and ".5" but not "." or a lone sign; the end check refuses trailing text, spaces
  // included.
  if (!digits || *at != '\0') return false;
  const double value = std::strtod(text, nullptr);
  if (!(value >= kMinExposure && value <= kMaxExposure)) return false;
  // Reached only when every check has passed, so a refused text leaves the caller's value as it
  // was.
  exposure = value;
  return true;
}

const char* exposureRange() { return "a number of EV from -3 to +3"; }

std::string exposureName(double exposure) {
  // Room for any double's shortest fixed form: at most 309 digits before the point, or 324
  // decimals for the smallest denormal.
  char text[360];
  // to_chars writes no terminating null, so the string's end comes from the pointer it returns. An
  // exposure of 0.5 gives "0.5", and -1 gives "-1".
  return std::string(text, std::to_chars(text, text + sizeof text, exposure, std::chars_format::fixed).ptr);
}

}  // namespace pcd
