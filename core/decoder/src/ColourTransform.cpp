#include "ColourTransform.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Adaptation.h"
#include "Colour.h"
#include "Tone.h"

namespace pcd::colour {

// A node of the tables that steps 1 and 3 interpolate: its value and the rise to the next
// node's, side by side so that one load fetches both.
struct Node {
  float value, rise;
};
static_assert(sizeof(Node) == 8, "a node is one 64-bit load");

namespace {

// Step 1's table: display values from kLowest up 1152 codes in quarters of a code, over the
// range a channel of the published decode never leaves (-346 to 566), read with linear
// interpolation. A node falls on the top neutral value, where keep's roll-off meets 255 at
// a kink once an exposure brightens it: there the interpolation gives the top itself.
constexpr int kStepsPerCode = 4;
constexpr double kLowest = kTopNeutral - 794;
constexpr uint32_t kFirstEntries = 1152 * kStepsPerCode + 1;

// Step 3's table: linear light from 2^-24 to 1 by the float's exponent and its top eight
// mantissa bits, 256 nodes an octave, each holding the 16-bit value of its own light, read
// with linear interpolation by the mantissa bits below (linear in the light within an
// octave): within a thirtieth of a 16-bit step of the curve, in 48 KiB a space. Below
// 2^-24, 0.
constexpr int kOctaves = 24;
constexpr int kMantissaBits = 8;
constexpr int kDroppedBits = 23 - kMantissaBits;
constexpr uint32_t kLastNodes = (kOctaves << kMantissaBits) + 1;  // 2^-24 up to 1
constexpr float kSmallest = 1.0f / (1 << kOctaves);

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

struct EncodeTable {
  Node nodes[kLastNodes];
};

// count nodes of the values valueOf(i), each with the rise to the next (none from the last).
template <typename ValueOf>
void fillNodes(Node* nodes, uint32_t count, ValueOf valueOf) {
  double next = valueOf(0);
  for (uint32_t i = 0; i < count; ++i) {
    const double value = next;
    next = i + 1 < count ? valueOf(i + 1) : value;
    nodes[i] = {static_cast<float>(value), static_cast<float>(next - value)};
  }
}

// Filled in place: the table is too large for a stack.
void fillEncodeTable(ColourSpace space, EncodeTable& table) {
  const Transfer& transfer = definitionOf(space).transfer;
  const uint32_t base = bitsOf(kSmallest);
  // Node 0, at 2^-24, is 0: what lies below. A half on every value rounds the interpolation.
  fillNodes(table.nodes, kLastNodes, [&](uint32_t k) {
    return 0.5 + (k == 0 ? 0.0 : std::clamp(encode(transfer, floatOf(base + (k << kDroppedBits))), 0.0, 1.0) * 65535);
  });
}

template <int space>
const Node* encodeTableOf() {
  static EncodeTable table;
  // Filled once, by the first caller, before any caller reads it.
  static const bool filled = (fillEncodeTable(static_cast<ColourSpace>(space), table), true);
  static_cast<void>(filled);
  return table.nodes;
}

const Node* encodeTable(ColourSpace space) {
  switch (space) {
    case ColourSpace::Srgb: return encodeTableOf<0>();
    case ColourSpace::AdobeRgb: return encodeTableOf<1>();
    case ColourSpace::ProPhoto: return encodeTableOf<2>();
    case ColourSpace::Linear: break;
  }
  return encodeTableOf<3>();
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
  rgbToXyz(primariesOf(ColourSpace::Srgb, White::D65), d65, fromSrgb);
  bradford(d65, target, adapt);
  rgbToXyz(primariesOf(space, white), target, toTarget);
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

double sceneLight(Rendering rendering, double exposure, double display) {
  const double gain = std::exp2(exposure);
  const double light = bt709Decode(display / kWhiteDisplay) * gain;
  // The brightest stored neutral's light (about 2), times the gain when it brightens.
  const double top = bt709Decode(kTopNeutral / kWhiteDisplay) * std::max(1.0, gain);
  switch (rendering) {
    case Rendering::Clip: return std::min(light, 1.0);
    case Rendering::Full: return light / top;
    case Rendering::Keep: break;
  }
  // keep's knee in the scene's light: the light that the display value kKnee shows.
  static const double knee = bt709Decode(kKnee / kWhiteDisplay);
  if (light <= knee) return light;
  if (light >= top) return 1;
  return knee + rollOffCurve(light - knee, top - knee, 1 - knee);
}

std::unique_ptr<Transform> Transform::make(Rendering rendering, const OutputColour& colour) {
  std::unique_ptr<Transform> transform(new (std::nothrow) Transform);
  if (!transform) return nullptr;
  transform->firstTable_.reset(new (std::nothrow) Node[kFirstEntries]);
  if (!transform->firstTable_) return nullptr;
  const ColourSpace space = colour.space;
  transform->identity_ = colour.white == White::D65 && (space == ColourSpace::Srgb || space == ColourSpace::Linear);
  const Transfer& srgb = definitionOf(ColourSpace::Srgb).transfer;
  const bool identity = transform->identity_;
  fillNodes(transform->firstTable_.get(), kFirstEntries, [&](uint32_t i) {
    const double display = kLowest + static_cast<double>(i) / kStepsPerCode;
    if (space == ColourSpace::Linear) return sceneLight(rendering, colour.exposure, display);
    const double rendered = renderedValue(rendering, colour.exposure, display);
    return identity ? rendered : decode(srgb, rendered);
  });
  double m[3][3];
  conversionMatrix(space, colour.white, m);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) transform->matrix_[i][j] = static_cast<float>(m[i][j]);
  if (!transform->identity_) transform->lastTable_ = encodeTable(space);
  return transform;
}

Transform::~Transform() = default;

namespace {

// The nodes at four positions, each advanced by its fraction of the rise to the next.
[[gnu::always_inline]] inline __m128 interpolate(const Node* table, __m128i positions, __m128 fraction) {
  alignas(16) int32_t at[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(at), positions);
  const auto node = [table](int32_t k) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(table + k)));
  };
  const __m128 first = _mm_unpacklo_ps(node(at[0]), node(at[1]));  // value 0, value 1, rise 0, rise 1
  const __m128 second = _mm_unpacklo_ps(node(at[2]), node(at[3]));
  return _mm_add_ps(_mm_movelh_ps(first, second), _mm_mul_ps(_mm_movehl_ps(second, first), fraction));
}

// Step 1 for four sums, clamped to the table.
[[gnu::always_inline]] inline __m128 firstStep(const Node* table, const int32_t* sums) {
  const __m128 steps = _mm_mul_ps(_mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sums))),
                                  _mm_set1_ps(static_cast<float>(kStepsPerCode) / (1 << kShift)));
  const __m128 position = _mm_sub_ps(steps, _mm_set1_ps(static_cast<float>(kLowest * kStepsPerCode)));
  const __m128 inTable = _mm_min_ps(_mm_max_ps(position, _mm_setzero_ps()), _mm_set1_ps(kFirstEntries - 1.001f));
  const __m128i whole = _mm_cvttps_epi32(inTable);
  return interpolate(table, whole, _mm_sub_ps(inTable, _mm_cvtepi32_ps(whole)));
}

// Step 3 for four values of linear light, as 16-bit values in 32-bit lanes: clamped to
// 2^-24..1 first, so that the floats' bits rise with them; the node by their exponent and top
// mantissa bits, the fraction by the bits below.
[[gnu::always_inline]] inline __m128i lastStep(const Node* table, __m128 linear) {
  const __m128 clamped = _mm_min_ps(_mm_max_ps(linear, _mm_set1_ps(kSmallest)), _mm_set1_ps(1.0f));
  const __m128i offset =
      _mm_sub_epi32(_mm_castps_si128(clamped), _mm_set1_epi32(static_cast<int>(bitsOf(kSmallest))));
  const __m128 fraction = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(offset, _mm_set1_epi32((1 << kDroppedBits) - 1))),
                                     _mm_set1_ps(1.0f / (1 << kDroppedBits)));
  return _mm_cvttps_epi32(interpolate(table, _mm_srli_epi32(offset, kDroppedBits), fraction));
}

}  // namespace

// Four pixels at a time; count is a multiple of 4. The tables and the matrix are held in
// locals, since the stores through out could otherwise alias them.
template <typename Store>
void Transform::run(const int32_t* blue, const int32_t* green, const int32_t* red, uint32_t count, uint8_t* out,
                    ptrdiff_t step, Store store) const {
  const __m128 full = _mm_set1_ps(65535), half = _mm_set1_ps(0.5f), zero = _mm_setzero_ps(), one = _mm_set1_ps(1);
  const Node* const firstTable = firstTable_.get();
  const Node* const lastTable = lastTable_;
  __m128 matrix[3][3];  // rows blue, green, red of the output; columns red, green, blue
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 3; ++k) matrix[c][k] = _mm_set1_ps(matrix_[2 - c][k]);
  alignas(16) int32_t values[3][4];  // blue, green, red: 16-bit values
  const auto emit = [&](uint32_t i) {
    for (int p = 0; p < 4; ++p) {
      const uint16_t pixel[3] = {static_cast<uint16_t>(values[0][p]), static_cast<uint16_t>(values[1][p]),
                                 static_cast<uint16_t>(values[2][p])};
      store(out + static_cast<ptrdiff_t>(i + p) * step, pixel);
    }
  };
  if (identity_) {
    for (uint32_t i = 0; i < count; i += 4) {
      const __m128 light[3] = {firstStep(firstTable, blue + i), firstStep(firstTable, green + i),
                               firstStep(firstTable, red + i)};
      for (int c = 0; c < 3; ++c) {
        const __m128 steps = _mm_add_ps(_mm_mul_ps(_mm_min_ps(_mm_max_ps(light[c], zero), one), full), half);
        _mm_store_si128(reinterpret_cast<__m128i*>(values[c]), _mm_cvttps_epi32(steps));
      }
      emit(i);
    }
    return;
  }
  for (uint32_t i = 0; i < count; i += 4) {
    const __m128 r = firstStep(firstTable, red + i), g = firstStep(firstTable, green + i),
                 b = firstStep(firstTable, blue + i);
    for (int c = 0; c < 3; ++c) {
      const __m128 target =
          _mm_add_ps(_mm_add_ps(_mm_mul_ps(matrix[c][0], r), _mm_mul_ps(matrix[c][1], g)), _mm_mul_ps(matrix[c][2], b));
      _mm_store_si128(reinterpret_cast<__m128i*>(values[c]), lastStep(lastTable, target));
    }
    emit(i);
  }
}

void Transform::toWords(const int32_t* blue, const int32_t* green, const int32_t* red, uint32_t count,
                        Channels channels, uint8_t* out, ptrdiff_t step) const {
  run(blue, green, red, count, out, step, [channels](uint8_t* pixel, const uint16_t (&words)[3]) {
    // x86 is little-endian: each word's bytes go out as they are held.
    for (uint32_t c = 0; c < 3; ++c) std::memcpy(pixel + 2 * c, &words[channelAt(channels, c)], 2);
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
