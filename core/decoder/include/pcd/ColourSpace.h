// The colour spaces and whites the rows can be given in, as each is defined: primaries and
// white as CIE xy, and the transfer from linear light L to the encoded value V. The
// conversion (core/decoder/src/ColourTransform.h) and the ICC profiles written beside the rows
// (core/icc/) both take them from here.
#pragma once

#include <cstdint>
#include <string>

namespace pcd {

enum class ColourSpace : uint8_t {
  Srgb,      // IEC 61966-2-1
  AdobeRgb,  // Adobe RGB (1998)
  ProPhoto,  // ROMM RGB (ISO 22028-2)
  Linear,    // the scan's own linear light (BT.709's primaries, which are sRGB's)
};

// The white of the rendering: the scan's own (D65), or D50 through the Bradford adaptation.
enum class White : uint8_t { D65, D50 };

struct Chromaticity {
  double x, y;
};

struct Primaries {
  Chromaticity red, green, blue;
};

// The decode from V to L as ICC's parametric curve of type 4 states it:
// L = (a V + b)^gamma for V >= d, else c V; a pure gamma has a = 1 and b = c = d = 0.
struct Transfer {
  double gamma, a, b, c, d;
};

struct SpaceDefinition {
  const char* name;         // the setting's name: "srgb"
  const char* title;        // "sRGB (IEC 61966-2-1)": the space as its standard defines it
  const char* family;       // "sRGB": the space adapted to another white
  White white;              // its own
  Chromaticity red, green, blue;
  Transfer transfer;
};

const SpaceDefinition& definitionOf(ColourSpace space);
Chromaticity chromaticityOf(White white);

// The space's primaries with the white chosen: its own with its own white; with another,
// its own adapted by Bradford to that white, as the picture's colours are, so that the space
// holds the same colours with either white and no colour it holds is lost to the adaptation.
Primaries primariesOf(ColourSpace space, White white);

// Linear light to the encoded value and back, extended to negative values as the odd
// function (V(-L) = -V(L)) and beyond 1 along the same curve.
double encode(const Transfer& transfer, double linear);
double decode(const Transfer& transfer, double encoded);

// The settings' names, in any letter case; false, value untouched, for anything else.
bool parseColourSpace(const char* text, ColourSpace& space);
bool parseWhite(const char* text, White& white);
const char* colourSpaceNames();  // "srgb, adobe-rgb, prophoto, linear"
const char* whiteNames();        // "d65, d50"
const char* colourSpaceName(ColourSpace space);
const char* whiteName(White white);

// The space with the white chosen, in words: its title with its own white ("sRGB (IEC
// 61966-2-1)"), else "sRGB adapted to D50 (Bradford)".
std::string describeSpace(ColourSpace space, White white);

// Exposure in EV, from kMinExposure to kMaxExposure: a decimal number with an optional sign
// ("+1", "-0.5", "2"); false, value untouched, for anything else.
constexpr double kMinExposure = -3, kMaxExposure = 3;
bool parseExposure(const char* text, double& exposure);
const char* exposureRange();  // "a number of EV from -3 to +3"
// The setting's value for an exposure: the shortest decimal that parseExposure reads back
// as the same number ("-1", "0.25").
std::string exposureName(double exposure);

// What the rows are given in besides the rendering.
struct OutputColour {
  ColourSpace space = ColourSpace::Srgb;
  White white = White::D65;
  double exposure = 0;  // EV
  // sRGB as its standard defines it: the rows the kernels make without a conversion.
  bool isStandardSrgb() const { return space == ColourSpace::Srgb && white == White::D65; }
};

}  // namespace pcd
