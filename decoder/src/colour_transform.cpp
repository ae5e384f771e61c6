/*
 * Turns rows of fixed-point blue, green and red sums into 8-bit or 16-bit pixels through two
 * lookup tables with a 3x3 matrix between them. Transform::make does the costly work first: it
 * tabulates rendering and sRGB decoding, computes the matrix and picks the output space's encoding
 * table, so converting a row needs no power function. toWords and toBytes share one loop and
 * differ in how they store a pixel, and convert sends a single colour down the same path. For sRGB
 * or linear output at D65 the matrix and second table are skipped, because the first table already
 * holds the output values.
 */
#include "colour_transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "colour.h"
#include "tone.h"

namespace pcd::colour {

namespace {

// Step 1's table: display values from kLowest up to kHighest in quarters of a code, which a
// channel of the published decode never leaves (-346 to 566), read with linear
// interpolation between its entries.
constexpr int kLowest = -448, kHighest = 704;
constexpr int kStepsPerCode = 4;
// The extra entry holds kHighest itself: 1152 codes of 4 steps make 4609 entries.
constexpr uint32_t kFirstEntries = (kHighest - kLowest) * kStepsPerCode + 1;
// A sum's position in steps, with kFraction bits below the step for the interpolation.
constexpr int kFraction = 8;
// Shifting a sum right by this leaves quarters of a code with kFraction bits below them.
constexpr int kPositionShift = kShift - 2 - kFraction;
static_assert(kStepsPerCode == 1 << 2, "the shift takes quarters");
constexpr int64_t kLowestSum = int64_t{kLowest} * (int64_t{1} << kShift);

// Step 3's table: linear light from 2^-24 to 1 by the float's exponent and its top ten
// mantissa bits, 1024 steps an octave; below 2^-24 the encoding is 0.
constexpr int kOctaves = 24;
constexpr int kMantissaBits = 10;
constexpr int kDroppedBits = 23 - kMantissaBits;
// The extra entry is for exactly 1.0, which begins an octave of its own.
constexpr uint32_t kLastEntries = (kOctaves << kMantissaBits) + 1;
constexpr float kSmallest = 1.0f / (1 << kOctaves);

// For positive floats the bit patterns rise with the values, which is what lets the encoding table
// be indexed by them.
uint32_t bitsOf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float floatOf(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

uint16_t toWord(double value) { return static_cast<uint16_t>(std::clamp(value, 0.0, 1.0) * 65535 + 0.5); }

struct EncodeTable {
  uint16_t entries[kLastEntries];
};

// Each entry encodes the middle of the range of floats that share its index, which halves the
// worst error of a lookup without interpolation. Entry 0 stays 0, and the last entry has no upper
// neighbour, so it encodes 1.0 exactly.
EncodeTable makeEncodeTable(ColourSpace space) {
  const Transfer& transfer = definitionOf(space).transfer;
  EncodeTable table{};
  const uint32_t base = bitsOf(kSmallest);
  for (uint32_t k = 1; k < kLastEntries; ++k) {
    const double low = floatOf(base + (k << kDroppedBits));
    const double high = k + 1 < kLastEntries ? floatOf(base + ((k + 1) << kDroppedBits)) : low;
    table.entries[k] = toWord(encode(transfer, (low + high) / 2));
  }
  return table;
}

// Each space has its own static table, built on first use and kept until the process ends, so
// transforms can share the pointer without owning it.
template <int space>
const uint16_t* encodeTableOf() {
  static const EncodeTable table = makeEncodeTable(static_cast<ColourSpace>(space));
  return table.entries;
}

// The template arguments must equal the enumerators' values, since encodeTableOf casts them back
// to ColourSpace.
const uint16_t* encodeTable(ColourSpace space) {
  switch (space) {
    case ColourSpace::Srgb: return encodeTableOf<0>();
    case ColourSpace::AdobeRgb: return encodeTableOf<1>();
    case ColourSpace::ProPhoto: return encodeTableOf<2>();
    case ColourSpace::Linear: break;
  }
  return encodeTableOf<3>();
}

using Matrix3 = double[3][3];

void multiply(const Matrix3& a, const Matrix3& b, Matrix3& product) {
  // Collected in a local matrix, because callers pass the same matrix as factor and product.
  Matrix3 result{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) result[i][j] += a[i][k] * b[k][j];
  std::memcpy(product, result, sizeof result);
}

// Divides the transposed cofactors by the determinant, so m must be invertible. The result is
// built apart from m, which lets conversionMatrix invert in place.
void invert(const Matrix3& m, Matrix3& inverse) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  Matrix3 result;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // The cofactor of m[j][i].
      const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      // The cyclic indices give each cofactor its sign, so no separate alternation is needed.
      result[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
    }
  }
  std::memcpy(inverse, result, sizeof result);
}

// Scales the colour to Y = 1, so c.y must not be 0. For x 0.3127, y 0.3290 this gives about
// 0.9505, 1, 1.0891.
void toXyz(const Chromaticity& c, double (&xyz)[3]) {
  xyz[0] = c.x / c.y;
  xyz[1] = 1;
  xyz[2] = (1 - c.x - c.y) / c.y;
}

// RGB to XYZ for the primaries and white: the primaries' XYZ scaled so that 1, 1, 1 is white.
void rgbToXyz(const SpaceDefinition& space, const Chromaticity& white, Matrix3& m) {
  Matrix3 primaries;
  const Chromaticity* each[3] = {&space.red, &space.green, &space.blue};
  for (int column = 0; column < 3; ++column) {
    double xyz[3];
    toXyz(*each[column], xyz);
    for (int row = 0; row < 3; ++row) primaries[row][column] = xyz[row];
  }
  Matrix3 inverse;
  invert(primaries, inverse);
  double w[3], scale[3] = {};
  toXyz(white, w);
  // Solves primaries * scale = white, which gives the amount of each primary that adds up to the
  // white.
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) scale[i] += inverse[i][k] * w[k];
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) m[row][column] = primaries[row][column] * scale[column];
}

// The Bradford adaptation of XYZ from one white to another.
void bradford(const Chromaticity& from, const Chromaticity& to, Matrix3& m) {
  static constexpr Matrix3 kCones = {{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}};
  double source[3], target[3];
  toXyz(from, source);
  toXyz(to, target);
  Matrix3 gain{};
  for (int i = 0; i < 3; ++i) {
    double s = 0, t = 0;
    for (int k = 0; k < 3; ++k) s += kCones[i][k] * source[k], t += kCones[i][k] * target[k];
    // Each cone response is scaled by target over source, so equal whites give gains of 1 and, but
    // for rounding, the identity matrix.
    gain[i][i] = t / s;
  }
  Matrix3 inverse;
  invert(kCones, inverse);
  multiply(gain, kCones, m);
  multiply(inverse, m, m);
}

}  // namespace

// Works on the magnitude and restores the sign, so values below black survive a round trip with
// bt709Decode.
double bt709Encode(double linear) {
  const double magnitude = std::fabs(linear);
  const double v = magnitude < 0.018 ? 4.5 * magnitude : 1.099 * std::pow(magnitude, 0.45) - 0.099;
  return linear < 0 ? -v : v;
}

double bt709Decode(double value) {
  const double magnitude = std::fabs(value);
  const double l = magnitude < 4.5 * 0.018 ? magnitude / 4.5 : std::pow((magnitude + 0.099) / 1.099, 1 / 0.45);
  return value < 0 ? -l : l;
}

// Matrices apply to column vectors, so the product reads from right to left: linear sRGB to XYZ at
// D65, adaptation to the target white, then XYZ to the target's RGB.
void conversionMatrix(ColourSpace space, White white, double (&matrix)[3][3]) {
  const Chromaticity target = chromaticityOf(white), d65 = chromaticityOf(White::D65);
  Matrix3 fromSrgb, adapt, toTarget;
  rgbToXyz(definitionOf(ColourSpace::Srgb), d65, fromSrgb);
  bradford(d65, target, adapt);
  rgbToXyz(definitionOf(space), target, toTarget);
  invert(toTarget, toTarget);
  multiply(adapt, fromSrgb, matrix);
  multiply(toTarget, matrix, matrix);
}

// Returns the value on a scale where 1 is display code 255. Exposure is in stops and acts as a
// gain on linear light, so +1 doubles it; at 0 the decode and encode are skipped and the value
// stays exact. Negative results are passed on, and values below 0 are cut only when words are
// made.
double renderedValue(Rendering rendering, double exposure, double display) {
  double top = kTopNeutral;
  if (exposure != 0) {
    const double gain = std::exp2(exposure);
    const auto exposed = [gain](double d) { return kWhiteDisplay * bt709Encode(bt709Decode(d / kWhiteDisplay) * gain); };
    display = exposed(display);
    // Brightening moves the top neutral value up, and the roll-off and full's scale with it.
    top = std::max(top, exposed(kTopNeutral));
  }
  switch (rendering) {
    case Rendering::Clip: return std::min(display, 255.0) / 255;
    case Rendering::Full: return display / top;
    case Rendering::Keep: break;
  }
  return rollOffTo(display, top) / 255;
}

// Returns null if either allocation fails. lastTable_ is set only when identity_ is false, the one
// case in which run calls last.
std::unique_ptr<Transform> Transform::make(Rendering rendering, const OutputColour& colour) {
  std::unique_ptr<Transform> transform(new (std::nothrow) Transform);
  if (!transform) return nullptr;
  transform->firstTable_.reset(new (std::nothrow) float[kFirstEntries]);
  if (!transform->firstTable_) return nullptr;
  const ColourSpace space = colour.space;
  transform->identity_ = colour.white == White::D65 && (space == ColourSpace::Srgb || space == ColourSpace::Linear);
  const Transfer& srgb = definitionOf(ColourSpace::Srgb).transfer;
  for (uint32_t i = 0; i < kFirstEntries; ++i) {
    const double display = kLowest + static_cast<double>(i) / kStepsPerCode;
    const double rendered = renderedValue(rendering, colour.exposure, display);
    // Identity sRGB output keeps the encoded value, as nothing follows but scaling to words; the
    // other cases need linear light, for the matrix or as the output itself.
    transform->firstTable_[i] =
        static_cast<float>(transform->identity_ && space == ColourSpace::Srgb ? rendered : decode(srgb, rendered));
  }
  double m[3][3];
  conversionMatrix(space, colour.white, m);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) transform->matrix_[i][j] = static_cast<float>(m[i][j]);
  if (!transform->identity_) transform->lastTable_ = encodeTable(space);
  return transform;
}

Transform::~Transform() = default;

// Display value 10.1 lies (10.1 + 448) * 4 = 1832.4 steps up, so it reads entry 1832 and goes
// 102/256 of the way to the next. The subtraction is done in 64 bits because it can exceed
// int32_t, and sums outside the table take its end values.
float Transform::first(int32_t sum) const {
  const int64_t position = std::clamp<int64_t>((int64_t{sum} - kLowestSum) >> kPositionShift, 0,
                                               int64_t{kFirstEntries - 1} << kFraction);
  const auto i = static_cast<uint32_t>(position >> kFraction);
  const float fraction = static_cast<float>(position & ((1 << kFraction) - 1)) * (1.0f / (1 << kFraction));
  const float low = firstTable_[i];
  // At the top entry there is no neighbour to read, and the clamp has made the fraction 0.
  return i + 1 < kFirstEntries ? low + (firstTable_[i + 1] - low) * fraction : low;
}

uint16_t Transform::last(float linear) const {
  // Written as a negation so that NaN also gives 0, rather than reaching the index below.
  if (!(linear > kSmallest)) return 0;
  if (linear >= 1) return lastTable_[kLastEntries - 1];
  // 0.5 is 23 octaves above 2^-24 and so reads entry 23 * 1024 = 23552; 0.75 lies half an octave's
  // steps further, at 24064.
  return lastTable_[(bitsOf(linear) - bitsOf(kSmallest)) >> kDroppedBits];
}

template <typename Store>
void Transform::run(const int32_t* blue, const int32_t* green, const int32_t* red, uint32_t count, uint8_t* out,
                    ptrdiff_t step, Store store) const {
  for (uint32_t i = 0; i < count; ++i) {
    const float r = first(red[i]), g = first(green[i]), b = first(blue[i]);
    uint16_t words[3];  // blue, green, red
    if (identity_) {
      words[0] = static_cast<uint16_t>(std::clamp(b, 0.0f, 1.0f) * 65535 + 0.5f);
      words[1] = static_cast<uint16_t>(std::clamp(g, 0.0f, 1.0f) * 65535 + 0.5f);
      words[2] = static_cast<uint16_t>(std::clamp(r, 0.0f, 1.0f) * 65535 + 0.5f);
    } else {
      for (int c = 0; c < 3; ++c) {
        // The matrix rows are in red, green, blue order but the words start with blue, hence 2 -
        // c.
        const float (&row)[3] = matrix_[2 - c];
        words[c] = last(row[0] * r + row[1] * g + row[2] * b);
      }
    }
    // The signed offset lets a negative step write the row from right to left.
    store(out + static_cast<ptrdiff_t>(i) * step, words);
  }
}

void Transform::toWords(const int32_t* blue, const int32_t* green, const int32_t* red, uint32_t count, uint8_t* out,
                        ptrdiff_t step) const {
  run(blue, green, red, count, out, step, [](uint8_t* pixel, const uint16_t (&words)[3]) {
    for (int c = 0; c < 3; ++c) {
      // Written byte by byte, so the order is little-endian on any host and the pixel needs no
      // alignment.
      pixel[2 * c] = static_cast<uint8_t>(words[c]);
      pixel[2 * c + 1] = static_cast<uint8_t>(words[c] >> 8);
    }
  });
}

void Transform::toBytes(const int32_t* blue, const int32_t* green, const int32_t* red, uint32_t count, uint8_t* out,
                        ptrdiff_t step) const {
  run(blue, green, red, count, out, step, [](uint8_t* pixel, const uint16_t (&words)[3]) {
    // Adding 32767 rounds to the nearest byte: word 128 gives 0 and 129 gives 1.
    for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>((words[c] * 255u + 32767u) / 65535u);
  });
}

// Takes and returns red, green, blue, while toWords writes blue first, so the indices are reversed
// on the way out. Each display value times 2^kShift must fit in int32_t.
void Transform::convert(const double (&display)[3], uint16_t (&out)[3]) const {
  int32_t sums[3];
  for (int c = 0; c < 3; ++c) sums[c] = static_cast<int32_t>(std::lround(display[c] * (1 << kShift)));
  uint8_t pixel[6];
  toWords(&sums[2], &sums[1], &sums[0], 1, pixel, 6);
  for (int c = 0; c < 3; ++c) out[c] = static_cast<uint16_t>(pixel[2 * (2 - c)] | pixel[2 * (2 - c) + 1] << 8);
}

}  // namespace pcd::colour
