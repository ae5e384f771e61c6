// The colorimetry the colour spaces share: RGB to XYZ from primaries and white, and the
// Bradford adaptation from one white to another, in double precision.
#pragma once

#include "pcd/ColourSpace.h"

namespace pcd::colour {

using Matrix3 = double[3][3];

// product = a b; product may be either.
void multiply(const Matrix3& a, const Matrix3& b, Matrix3& product);
// inverse may be m.
void invert(const Matrix3& m, Matrix3& inverse);

// XYZ of a chromaticity at Y = 1.
void toXyz(const Chromaticity& c, double (&xyz)[3]);

// RGB to XYZ for the primaries and white: the primaries' XYZ scaled so that 1, 1, 1 is white.
void rgbToXyz(const Primaries& primaries, const Chromaticity& white, Matrix3& m);

// The Bradford adaptation of XYZ from one white to another.
void bradford(const Chromaticity& from, const Chromaticity& to, Matrix3& m);

}  // namespace pcd::colour
