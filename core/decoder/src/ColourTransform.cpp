#include "ColourTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Colour.h"
#include "Tone.h"
#include "TransformSteps.h"

namespace pcd::colour {

namespace {

float floatOf(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

struct EncodeTable {
  uint16_t entries[kLastNodes];
};

EncodeTable makeEncodeTable(ColourSpace space) {
  const Transfer& transfer = definitionOf(space).transfer;
  EncodeTable table{};
  const uint32_t base = bitsOf(kSmallest);
  for (uint32_t k = 1; k < kLastNodes; ++k) {
    const double low = floatOf(base + (k << kDroppedBits));
    const double high = k + 1 < kLastNodes ? floatOf(base + ((k + 1) << kDroppedBits)) : low;
    table.entries[k] = static_cast<uint16_t>(std::clamp(encode(transfer, (low + high) / 2), 0.0, 1.0) * 65535 + 0.5);
  }
  return table;
}

template <int space>
const uint16_t* encodeTableOf() {
  static const EncodeTable table = makeEncodeTable(static_cast<ColourSpace>(space));
  return table.entries;
}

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
    gain[i][i] = t / s;
  }
  Matrix3 inverse;
  invert(kCones, inverse);
  multiply(gain, kCones, m);
  multiply(inverse, m, m);
}

}  // namespace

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

// A block of pixels at a time; count is a multiple of 4. The tables and the matrix are read
// through locals, since the stores through out could otherwise alias them.
template <typename Store>
void Transform::run(const int32_t* blue, const int32_t* green, const int32_t* red, uint32_t count, uint8_t* out,
                    ptrdiff_t step, Store store) const {
  const TransformSteps steps{firstTable_.get(), lastTable_, matrix_, identity_};
  uint16_t words[kBlock][3];  // each pixel's blue, green, red
  for (uint32_t first = 0; first < count; first += kBlock) {
    const uint32_t pixels = std::min(count - first, kBlock);
    transformPixels(steps, blue + first, green + first, red + first, pixels, words);
    for (uint32_t p = 0; p < pixels; ++p) store(out + static_cast<ptrdiff_t>(first + p) * step, words[p]);
  }
}

void Transform::toWords(const int32_t* blue, const int32_t* green, const int32_t* red, uint32_t count,
                        Channels channels, uint8_t* out, ptrdiff_t step) const {
  run(blue, green, red, count, out, step, [channels](uint8_t* pixel, const uint16_t (&words)[3]) {
    // Little-endian words, whatever the processor's order.
    for (uint32_t c = 0; c < 3; ++c) {
      const uint16_t word = words[channelAt(channels, c)];
      pixel[2 * c] = static_cast<uint8_t>(word & 0xFF);
      pixel[2 * c + 1] = static_cast<uint8_t>(word >> 8);
    }
    if (hasAlpha(channels)) std::memset(pixel + 6, 0xFF, 2);
  });
}

void Transform::toBytes(const int32_t* blue, const int32_t* green, const int32_t* red, uint32_t count,
                        Channels channels, uint8_t* out, ptrdiff_t step) const {
  run(blue, green, red, count, out, step, [channels](uint8_t* pixel, const uint16_t (&words)[3]) {
    for (uint32_t c = 0; c < 3; ++c)
      pixel[c] = static_cast<uint8_t>((words[channelAt(channels, c)] * 255u + 32767u) / 65535u);
    if (hasAlpha(channels)) pixel[3] = 0xFF;
  });
}

void Transform::convert(const double (&display)[3], uint16_t (&out)[3]) const {
  int32_t sums[3][4] = {};  // red, green, blue; the pixel and three of 0
  for (int c = 0; c < 3; ++c) sums[c][0] = static_cast<int32_t>(std::lround(display[c] * (1 << kShift)));
  uint8_t pixels[4 * 6];
  toWords(sums[2], sums[1], sums[0], 4, Channels::BGR, pixels, 6);
  for (int c = 0; c < 3; ++c) out[c] = static_cast<uint16_t>(pixels[2 * (2 - c)] | pixels[2 * (2 - c) + 1] << 8);
}

}  // namespace pcd::colour
