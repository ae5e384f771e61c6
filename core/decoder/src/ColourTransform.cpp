#include "ColourTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Adaptation.h"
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
