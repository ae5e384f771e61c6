/*
 * Builds the 3x3 matrices that carry linear colour from RGB to XYZ and from one white to another.
 * Both builders start from toXyz, which turns chromaticities into XYZ at Y = 1, and both rely on
 * invert, one to solve for the channel scales and the other to leave cone space again. Nothing is
 * kept between calls.
 */
#include "Adaptation.h"

#include <cstring>

namespace pcd::colour {

void multiply(const Matrix3& a, const Matrix3& b, Matrix3& product) {
  Matrix3 result{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) result[i][j] += a[i][k] * b[k][j];
  std::memcpy(product, result, sizeof result);
}

void invert(const Matrix3& m, Matrix3& inverse) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  Matrix3 result;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // The cofactor of m[j][i].
      const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      // The cyclic indices carry the cofactor's sign, so no alternating factor is needed: i = 0, j
      // = 1 gives m[2][1] m[0][2] - m[2][2] m[0][1]. det must not be 0.
      result[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
    }
  }
  std::memcpy(inverse, result, sizeof result);
}

void toXyz(const Chromaticity& c, double (&xyz)[3]) {
  xyz[0] = c.x / c.y;
  xyz[1] = 1;
  xyz[2] = (1 - c.x - c.y) / c.y;
}

void rgbToXyz(const Primaries& primaries, const Chromaticity& white, Matrix3& m) {
  Matrix3 columns;
  const Chromaticity* each[3] = {&primaries.red, &primaries.green, &primaries.blue};
  for (int column = 0; column < 3; ++column) {
    double xyz[3];
    toXyz(*each[column], xyz);
    for (int row = 0; row < 3; ++row) columns[row][column] = xyz[row];
  }
  Matrix3 inverse;
  invert(columns, inverse);
  // Solves columns * scale = w, so that each row of m sums to the white's X, Y or Z.
  double w[3], scale[3] = {};
  toXyz(white, w);
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) scale[i] += inverse[i][k] * w[k];
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) m[row][column] = columns[row][column] * scale[column];
}

void bradford(const Chromaticity& from, const Chromaticity& to, Matrix3& m) {
  static constexpr Matrix3 kCones = {{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}};
  double source[3], target[3];
  toXyz(from, source);
  toXyz(to, target);
  Matrix3 gain{};
  for (int i = 0; i < 3; ++i) {
    double s = 0, t = 0;
    for (int k = 0; k < 3; ++k) s += kCones[i][k] * source[k], t += kCones[i][k] * target[k];
    // Equal whites give gains of 1, and m is then the identity up to rounding.
    gain[i][i] = t / s;
  }
  Matrix3 inverse;
  invert(kCones, inverse);
  multiply(gain, kCones, m);
  multiply(inverse, m, m);
}

}  // namespace pcd::colour
