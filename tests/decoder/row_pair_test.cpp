// Every kernel's chroma upsampling against the 3/4-1/4 weights worked out sample by sample,
// on a row pair as wide as Base/16's, with each edge sample repeated outwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "row_pair.h"
#include "tone.h"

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

class RowPair : public testing::TestWithParam<pcd::Kernel> {};

TEST_P(RowPair, UpsamplesChromaWithTheBilinearWeights) {
  std::mt19937 random(7);
  const auto bytes = [&](size_t count) {
    std::vector<uint8_t> values(count);
    for (uint8_t& value : values) value = static_cast<uint8_t>(random());
    return values;
  };
  // Two luma rows; above, own and below rows of each chroma plane.
  const std::vector<uint8_t> luma = bytes(2 * kWidth), c1 = bytes(3 * kHalf), c2 = bytes(3 * kHalf);
  const auto rows = [](const std::vector<uint8_t>& plane) {
    return pcd::ChromaRows{plane.data(), plane.data() + kHalf, plane.data() + 2 * kHalf};
  };
  // Keep: its roll-off is the kernels' longest path.
  const pcd::colour::Tone& tone = pcd::colour::toneFor(pcd::Rendering::Keep);
  const pcd::Kernel& kernel = GetParam();
  const struct {
    pcd::RowPairDecoder decodeRowPair;
    pcd::colour::Converter convert;
    uint32_t pixel;
  } depths[] = {{kernel.decodeRowPair, kernel.toBgr, pcd::pixelBytes(pcd::Depth::Bytes)},
                {kernel.decodeRowPairToWords, kernel.toWords, pcd::pixelBytes(pcd::Depth::Words)}};
  for (const auto& depth : depths) {
    const size_t line = kWidth * depth.pixel;
    std::vector<uint8_t> got(2 * line), want(2 * line);
    depth.decodeRowPair(luma.data(), luma.data() + kWidth, rows(c1), rows(c2), kWidth, tone, got.data(),
                        got.data() + line, depth.pixel);
    // The kernel's own colour conversion, whose arithmetic the colour test checks.
    for (uint32_t row = 0; row < 2; ++row) {
      const uint32_t next = row == 0 ? 0 : 2 * kHalf;
      depth.convert(luma.data() + row * kWidth, upsampled(c1.data() + kHalf, c1.data() + next).data(),
                    upsampled(c2.data() + kHalf, c2.data() + next).data(), kWidth, tone, want.data() + row * line,
                    depth.pixel);
    }
    EXPECT_EQ(got, want) << depth.pixel << " bytes a pixel";
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, RowPair, testing::ValuesIn(pcd::kernels()),
                         [](const testing::TestParamInfo<pcd::Kernel>& kernel) {
                           return std::string(kernel.param.name);
                         });

}  // namespace
