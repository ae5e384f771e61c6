// Every kernel's chroma upsampling against the 3/4-1/4 weights worked out sample by sample,
// on a row pair as wide as Base/16's, with each edge sample repeated outwards; and its
// pixels stored in every order of the channels, forwards and backwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "RowPair.h"
#include "Tone.h"

namespace {

constexpr uint32_t kWidth = 192, kHalf = kWidth / 2;

// One luma row's chroma in sixteenths, from the pair's own chroma row and the one above or
// below it.
std::vector<int16_t> upsampled(const uint8_t* own, const uint8_t* next) {
  std::vector<int16_t> out(kWidth);
  for (uint32_t x = 0; x < kWidth; ++x) {
    const uint32_t j = x / 2;
    const uint32_t side = x % 2 ? std::min(j + 1, kHalf - 1) : std::max(j, 1u) - 1;
    out[x] = static_cast<int16_t>(9 * own[j] + 3 * own[side] + 3 * next[j] + next[side]);
  }
  return out;
}

// Two luma rows, and the above, own and below rows of each chroma plane, at random.
struct RowPairInput {
  std::vector<uint8_t> luma, c1, c2;

  RowPairInput() {
    std::mt19937 random(7);
    const auto bytes = [&](size_t count) {
      std::vector<uint8_t> values(count);
      for (uint8_t& value : values) value = static_cast<uint8_t>(random());
      return values;
    };
    luma = bytes(2 * kWidth);
    c1 = bytes(3 * kHalf);
    c2 = bytes(3 * kHalf);
  }
  static pcd::ChromaRows rows(const std::vector<uint8_t>& plane) {
    return {plane.data(), plane.data() + kHalf, plane.data() + 2 * kHalf};
  }
  void decode(pcd::RowPairDecoder decoder, uint8_t* out0, uint8_t* out1, ptrdiff_t step) const {
    decoder(luma.data(), luma.data() + kWidth, rows(c1), rows(c2), kWidth, tone(), out0, out1, step);
  }
  // Keep: its roll-off is the kernels' longest path.
  static const pcd::colour::Tone& tone() { return pcd::colour::toneFor(pcd::Rendering::Keep); }
};

class RowPair : public testing::TestWithParam<pcd::Kernel> {};

TEST_P(RowPair, UpsamplesChromaWithTheBilinearWeights) {
  const RowPairInput in;
  const pcd::Kernel& kernel = GetParam();
  for (const pcd::Depth depth : {pcd::Depth::Bytes, pcd::Depth::Words}) {
    const uint32_t pixel = pcd::pixelBytes(depth);
    const size_t line = kWidth * pixel;
    std::vector<uint8_t> got(2 * line), want(2 * line);
    in.decode(kernel.rowPairDecoder(pcd::Channels::BGR, depth), got.data(), got.data() + line, pixel);
    // The kernel's own colour conversion, whose arithmetic the colour test checks.
    for (uint32_t row = 0; row < 2; ++row) {
      const uint32_t next = row == 0 ? 0 : 2 * kHalf;
      kernel.converter(pcd::Channels::BGR, depth)(
          in.luma.data() + row * kWidth, upsampled(in.c1.data() + kHalf, in.c1.data() + next).data(),
          upsampled(in.c2.data() + kHalf, in.c2.data() + next).data(), kWidth, RowPairInput::tone(),
          want.data() + row * line, pixel);
    }
    EXPECT_EQ(got, want) << pixel << " bytes a pixel";
  }
}

// Each order of the channels, at each depth, forwards and backwards: the B, G, R pixels of a
// forward row pair, each pixel's channels reordered and an opaque alpha added, and nothing
// written beside the rows.
TEST_P(RowPair, StoresTheChannelsInTheirOrder) {
  using pcd::Channels;
  constexpr size_t kGuard = 16;
  constexpr uint8_t kFill = 0xA5;
  const RowPairInput in;
  const pcd::Kernel& kernel = GetParam();
  for (const pcd::Depth depth : {pcd::Depth::Bytes, pcd::Depth::Words}) {
    const size_t sample = depth == pcd::Depth::Bytes ? 1 : 2, bgrPixel = 3 * sample, bgrLine = kWidth * bgrPixel;
    std::vector<uint8_t> bgr(2 * bgrLine);
    in.decode(kernel.rowPairDecoder(Channels::BGR, depth), bgr.data(), bgr.data() + bgrLine, bgrPixel);
    for (const Channels channels : {Channels::BGR, Channels::RGB, Channels::RGBA, Channels::BGRA}) {
      const size_t pixel = pcd::pixelBytes(channels, depth), line = kWidth * pixel;
      // Where each of the pixel's channels comes from among B, G, R; 3 is alpha.
      const int from[4] = {pcd::redFirst(channels) ? 2 : 0, 1, pcd::redFirst(channels) ? 0 : 2, 3};
      for (const int step : {1, -1}) {
        SCOPED_TRACE(std::to_string(pixel) + " bytes a pixel, step " + std::to_string(step));
        std::vector<uint8_t> got(kGuard + 2 * line + kGuard, kFill), want(got.size(), kFill);
        for (uint32_t row = 0; row < 2; ++row) {
          for (uint32_t x = 0; x < kWidth; ++x) {
            const uint32_t place = step > 0 ? x : kWidth - 1 - x;
            uint8_t* at = want.data() + kGuard + row * line + place * pixel;
            for (size_t c = 0; c < pixel / sample; ++c) {
              const uint8_t* value = bgr.data() + row * bgrLine + x * bgrPixel + from[c] * sample;
              for (size_t b = 0; b < sample; ++b) at[c * sample + b] = from[c] == 3 ? 0xFF : value[b];
            }
          }
        }
        const size_t start = step > 0 ? 0 : (kWidth - 1) * pixel;
        uint8_t* out0 = got.data() + kGuard + start;
        in.decode(kernel.rowPairDecoder(channels, depth), out0, out0 + line, step * static_cast<ptrdiff_t>(pixel));
        EXPECT_TRUE(got == want);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, RowPair, testing::ValuesIn(pcd::kernels()),
                         [](const testing::TestParamInfo<pcd::Kernel>& kernel) {
                           return std::string(kernel.param.name);
                         });

}  // namespace
