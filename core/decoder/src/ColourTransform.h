// The rows in another colour space, white or exposure than the kernels' own renderings give:
// from the channels' sums of the published decode (Colour.h), unclipped, in three steps.
//
// 1. Per channel, one table over the display value d: d / 247.07 is the extended BT.709
//    value of the scan's light (PhotoYCC: BT.709 primaries, D65), which the exposure
//    multiplies in linear light by 2^EV before the rendering; then the rendering (keep's
//    roll-off, clip, full) with nothing clipped below 0, which is the sRGB output's value
//    before its clip; then sRGB's decode to linear light. The linear space takes the scan's
//    light itself instead, rendered in linear light (sceneLight below). Negative values are
//    the colours outside sRGB's gamut, kept for the wider spaces.
// 2. One matrix: linear sRGB to XYZ, the Bradford adaptation from D65 to the white chosen,
//    XYZ to the target's primaries with that white (pcd::primariesOf: adapted with it where
//    the white is not the space's own); linear light is then clipped to 0..1.
// 3. Per channel, the target's transfer from a table indexed by the float's exponent and
//    top mantissa bits, so that its nodes follow the curve's steepness, and interpolated by
//    the bits below: within a thirtieth of a 16-bit step of the exact encoding.
// Where the matrix is the identity (sRGB or linear light with D65) step 1's table holds the
// final value and steps 2 and 3 are left out. The result is within 0.05 % of full scale of
// the same arithmetic in double precision.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "pcd/ColourSpace.h"
#include "pcd/PixelLayout.h"
#include "pcd/Rendering.h"

namespace pcd::colour {

struct Node;

class Transform {
 public:
  // Whether the rows need one: the kernels' renderings give standard sRGB at exposure 0.
  static bool needed(const OutputColour& colour) { return !colour.isStandardSrgb() || colour.exposure != 0; }

  // Empty (false) when its tables cannot be had.
  static std::unique_ptr<Transform> make(Rendering rendering, const OutputColour& colour);

  // count pixels, a multiple of 4, from the sums (units of 2^-17 of a display code, the
  // published matrix unscaled, as Colour.h's kShift) of each channel, to 16-bit
  // little-endian words (toWords) or bytes (toBytes) in the channels' order, alpha opaque,
  // pixel i at out + i * step.
  void toWords(const int32_t* blue, const int32_t* green, const int32_t* red, uint32_t count, Channels channels,
               uint8_t* out, ptrdiff_t step) const;
  void toBytes(const int32_t* blue, const int32_t* green, const int32_t* red, uint32_t count, Channels channels,
               uint8_t* out, ptrdiff_t step) const;

  // One pixel, red, green, blue display values to 16-bit values: the same arithmetic, for
  // tests and for a caller with values of its own.
  void convert(const double (&display)[3], uint16_t (&out)[3]) const;

  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

 private:
  Transform() = default;
  template <typename Store>
  void run(const int32_t* blue, const int32_t* green, const int32_t* red, uint32_t count, uint8_t* out,
           ptrdiff_t step, Store store) const;

  bool identity_ = false;
  float matrix_[3][3] = {};
  std::unique_ptr<Node[]> firstTable_;
  const Node* lastTable_ = nullptr;  // shared by every transform to the same space
};

// The display value of reference white (Y = 1): 1.3584 * 255 / 1.402.
constexpr double kWhiteDisplay = 1.3584 * 255 / 1.402;

// The extended BT.709 transfer, odd about 0: linear light to its value and back.
double bt709Encode(double linear);
double bt709Decode(double value);

// The target's linear RGB from linear sRGB (D65) with the white chosen: rows red, green, blue.
void conversionMatrix(ColourSpace space, White white, double (&matrix)[3][3]);

// The rendered value (0..1 for what sRGB holds) of a display value under the exposure, before
// any clip: step 1 without sRGB's decode.
double renderedValue(Rendering rendering, double exposure, double display);

// Step 1 of the linear space: the scene's own linear light (BT.709's decode of the display
// value over reference white's, reference white 1 and an 18 % grey 0.18) times 2^EV, before
// any clip. clip leaves it as it is (clipped at white), full divides it by the brightest
// stored neutral's light (about 2, times 2^EV when brighter), and keep leaves it as it is up
// to the light of keep's knee and rolls it off above onto 1 at that brightest light, with
// the display roll-off's curve.
double sceneLight(Rendering rendering, double exposure, double display);

}  // namespace pcd::colour
