// The colour conversion against a double-precision evaluation of the display equations,
// for every stored (Y, C1, C2) triple, and rows written backwards, by every kernel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "row_pair.h"

namespace {

int expectedByte(double value) { return static_cast<int>(std::min(255.0, std::max(0.0, std::floor(value + 0.5)))); }

// Away from a rounding tie the result must be exact; a bias such as truncation shows here.
bool nearTie(double value) { return std::fabs(value - std::floor(value) - 0.5) < 0.01; }

// Every kernel this processor can run, so that each one's arithmetic and stores are checked.
class Colour : public testing::TestWithParam<pcd::Kernel> {};

TEST_P(Colour, WithinOneOfDoubleFormulasAndExactAwayFromTies) {
  uint64_t wrong = 0;
  std::string firstWrong;
  // One call per (Y, C1) converts every C2.
  uint8_t luma[256];
  int16_t chroma1[256], chroma2[256];
  uint8_t bgr[256 * 3];
  for (int c2 = 0; c2 < 256; ++c2) chroma2[c2] = static_cast<int16_t>(c2 * 16);
  for (int y = 0; y < 256; ++y) {
    for (int c1 = 0; c1 < 256; ++c1) {
      std::fill(std::begin(luma), std::end(luma), static_cast<uint8_t>(y));
      std::fill(std::begin(chroma1), std::end(chroma1), static_cast<int16_t>(c1 * 16));
      GetParam().toBgr(luma, chroma1, chroma2, 256, bgr, 3);
      for (int c2 = 0; c2 < 256; ++c2) {
        const double l = 1.3584 * y, u = 2.2179 * (c1 - 156), v = 1.8215 * (c2 - 137);
        const double rgb[3] = {l + v, l - 0.194 * u - 0.509 * v, l + u};
        for (int channel = 0; channel < 3; ++channel) {
          const int got = bgr[c2 * 3 + 2 - channel], want = expectedByte(rgb[channel]);
          if (got == want) continue;
          if (std::abs(got - want) == 1 && nearTie(rgb[channel])) continue;
          if (wrong++ == 0) {
            firstWrong = "Y=" + std::to_string(y) + " C1=" + std::to_string(c1) + " C2=" + std::to_string(c2) +
                         " channel " + "RGB"[channel] + ": got " + std::to_string(got) + ", want " + std::to_string(want);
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
  uint8_t luma[kCount];
  int16_t chroma1[kCount], chroma2[kCount];
  for (uint32_t i = 0; i < kCount; ++i) {
    luma[i] = static_cast<uint8_t>(i * 5 + 10);
    chroma1[i] = static_cast<int16_t>((i * 83 + 7) % 4081);
    chroma2[i] = static_cast<int16_t>((i * 131 + 2000) % 4081);
  }
  uint8_t forwards[kCount * 3];
  GetParam().toBgr(luma, chroma1, chroma2, kCount, forwards, 3);
  // A guard pixel either side.
  std::vector<uint8_t> backwards(kCount * 3 + 6, 0xA5), expected(kCount * 3 + 6, 0xA5);
  GetParam().toBgr(luma, chroma1, chroma2, kCount, backwards.data() + kCount * 3, -3);
  for (uint32_t i = 0; i < kCount; ++i)
    std::copy_n(forwards + 3 * i, 3, expected.data() + 3 * (kCount - i));
  EXPECT_EQ(backwards, expected);
}

INSTANTIATE_TEST_SUITE_P(Kernels, Colour, testing::ValuesIn(pcd::kernels()),
                         [](const testing::TestParamInfo<pcd::Kernel>& kernel) {
                           return std::string(kernel.param.name);
                         });

}  // namespace
