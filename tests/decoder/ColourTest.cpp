// The colour conversion against a double-precision evaluation of the display equations and
// each rendering, for every stored (Y, C1, C2) triple, at both depths, by every kernel; and
// rows written backwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "RowPair.h"
#include "Tone.h"

namespace {

using pcd::Depth;
using pcd::Rendering;

struct Case {
  pcd::Kernel kernel;
  Rendering rendering;
  Depth depth;
};

std::string nameOf(const testing::TestParamInfo<Case>& info) {
  return std::string(info.param.kernel.name) + "_" + pcd::renderingName(info.param.rendering) +
         (info.param.depth == Depth::Bytes ? "_8" : "_16");
}

std::vector<Case> everyCase() {
  std::vector<Case> cases;
  for (const pcd::Kernel& kernel : pcd::kernels())
    for (const Rendering rendering : {Rendering::Keep, Rendering::Clip, Rendering::Full})
      for (const Depth depth : {Depth::Bytes, Depth::Words}) cases.push_back({kernel, rendering, depth});
  return cases;
}

// The rendering of a display value, before rounding, on the output's scale.
double rendered(double value, Rendering rendering, Depth depth) {
  const double top = depth == Depth::Bytes ? 255 : 65535;
  switch (rendering) {
    case Rendering::Keep: return pcd::colour::rollOff(value) * top / 255;
    case Rendering::Full: return value * top / pcd::colour::kTopNeutral;
    case Rendering::Clip: break;
  }
  return value * top / 255;
}

double clipped(double value, Depth depth) {
  return std::min(depth == Depth::Bytes ? 255.0 : 65535.0, std::max(0.0, value));
}

class Colour : public testing::TestWithParam<Case> {
 protected:
  void convert(const uint8_t* y, const int16_t* c1, const int16_t* c2, uint32_t count, uint8_t* out,
               ptrdiff_t step) const {
    const Case& c = GetParam();
    const pcd::colour::Converter converter = c.kernel.converter(pcd::Channels::BGR, c.depth);
    converter(y, c1, c2, count, pcd::colour::toneFor(c.rendering), out, step * pcd::pixelBytes(c.depth));
  }
};

// Bytes: clip and full exact away from a rounding tie, where a bias such as truncation
// would show; keep within one, its curve being taken in fixed point from the rounded value.
// Words: within the matrix's fixed-point error (0.007 of a code, under 2 of 65535) and
// the rounding.
TEST_P(Colour, IsTheRenderingOfTheDoubleFormulas) {
  const Case& c = GetParam();
  const uint32_t pixel = pcd::pixelBytes(c.depth);
  uint64_t wrong = 0;
  std::string firstWrong;
  // One call per (Y, C1) converts every C2.
  uint8_t luma[256];
  int16_t chroma1[256], chroma2[256];
  uint8_t out[256 * 6];
  for (int c2 = 0; c2 < 256; ++c2) chroma2[c2] = static_cast<int16_t>(c2 * 16);
  for (int y = 0; y < 256; ++y) {
    for (int c1 = 0; c1 < 256; ++c1) {
      std::fill(std::begin(luma), std::end(luma), static_cast<uint8_t>(y));
      std::fill(std::begin(chroma1), std::end(chroma1), static_cast<int16_t>(c1 * 16));
      convert(luma, chroma1, chroma2, 256, out, 1);
      for (int c2 = 0; c2 < 256; ++c2) {
        const double l = 1.3584 * y, u = 2.2179 * (c1 - 156), v = 1.8215 * (c2 - 137);
        const double rgb[3] = {l + v, l - 0.194 * u - 0.509 * v, l + u};
        for (int channel = 0; channel < 3; ++channel) {
          const uint8_t* at = out + c2 * pixel + (2 - channel) * (pixel / 3);
          const int got = c.depth == Depth::Bytes ? at[0] : at[0] | at[1] << 8;
          const double exact = clipped(rendered(rgb[channel], c.rendering, c.depth), c.depth);
          const int nearest = static_cast<int>(std::floor(exact + 0.5));
          const double error = std::fabs(got - exact);
          bool good = got == nearest;
          if (c.depth == Depth::Words) {
            good = error <= 2.5;
          } else if (c.rendering == Rendering::Keep) {
            good = std::abs(got - nearest) <= 1;
          } else if (!good) {
            good = std::abs(got - nearest) == 1 && std::fabs(exact - std::floor(exact) - 0.5) < 0.01;
          }
          if (good) continue;
          if (wrong++ == 0) {
            firstWrong = "Y=" + std::to_string(y) + " C1=" + std::to_string(c1) + " C2=" + std::to_string(c2) +
                         " channel " + "RGB"[channel] + ": got " + std::to_string(got) + ", want " +
                         std::to_string(exact);
          }
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0u) << "first: " << firstWrong;
}

// Rows presented backwards: the same pixels in the opposite order, nothing written around.
TEST_P(Colour, PlacesThePixelsOfARowBackwards) {
  constexpr uint32_t kCount = 48;
  const uint32_t pixel = pcd::pixelBytes(GetParam().depth);
  uint8_t luma[kCount];
  int16_t chroma1[kCount], chroma2[kCount];
  for (uint32_t i = 0; i < kCount; ++i) {
    luma[i] = static_cast<uint8_t>(i * 5 + 10);
    chroma1[i] = static_cast<int16_t>((i * 83 + 7) % 4081);
    chroma2[i] = static_cast<int16_t>((i * 131 + 2000) % 4081);
  }
  std::vector<uint8_t> forwards(kCount * pixel);
  convert(luma, chroma1, chroma2, kCount, forwards.data(), 1);
  // A guard pixel either side.
  std::vector<uint8_t> backwards((kCount + 2) * pixel, 0xA5), expected((kCount + 2) * pixel, 0xA5);
  convert(luma, chroma1, chroma2, kCount, backwards.data() + kCount * pixel, -1);
  for (uint32_t i = 0; i < kCount; ++i)
    std::copy_n(forwards.data() + pixel * i, pixel, expected.data() + pixel * (kCount - i));
  EXPECT_EQ(backwards, expected);
}

INSTANTIATE_TEST_SUITE_P(Kernels, Colour, testing::ValuesIn(everyCase()), nameOf);

}  // namespace
