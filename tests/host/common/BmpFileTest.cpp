/*
 * Checks the layOutBmp that takes a plain width and height and fills both headers, the row stride
 * and the row count. The tests cover row padding, the exact header fields at the largest size, and
 * sizes refused with a reason that names them.
 */
#include <gtest/gtest.h>

#include "BmpFile.h"

namespace {

TEST(BmpFile, RowsArePaddedToFourBytes) {
  struct Case {
    uint32_t width;
    uint32_t stride;
  };
  // A row is width * 3 bytes rounded up to a multiple of 4: 2 pixels take 6 and get 8, while 4
  // pixels take 12 and need no padding.
  const Case cases[] = {{1, 4},  {2, 8},      {3, 12},     {4, 12},
                        {5, 16}, {767, 2304}, {768, 2304}, {kMaxDimension, 98304}};
  for (const Case& c : cases) {
    BmpLayout layout{};
    std::string error;
    ASSERT_TRUE(layOutBmp(c.width, 3, layout, error)) << c.width << ": " << error;
    EXPECT_EQ(layout.rowStride, c.stride) << c.width;
    EXPECT_EQ(layout.rows, 3u);
    EXPECT_EQ(+layout.fileHeader.fileBytes, 54 + 3 * c.stride) << c.width;
  }
}

TEST(BmpFile, Headers) {
  BmpLayout layout{};
  std::string error;
  ASSERT_TRUE(layOutBmp(kMaxDimension, kMaxDimension, layout, error)) << error;
  EXPECT_EQ(std::string(layout.fileHeader.type, 2), "BM");
  // 3,221,127,222 bytes, beyond a signed 32-bit integer but within an unsigned one.
  EXPECT_EQ(+layout.fileHeader.fileBytes, 54u + 98304u * 32767u);
  EXPECT_EQ(+layout.fileHeader.reserved1, 0);
  EXPECT_EQ(+layout.fileHeader.reserved2, 0);
  EXPECT_EQ(+layout.fileHeader.pixelOffset, 54u);
  // What the format module's header holds: the size, one plane, 24 bits, uncompressed, and
  // zero in every other field.
  // Fields of packed structures are compared as values: a reference to one may be misaligned.
  const BmpInfoHeader& info = layout.infoHeader;
  EXPECT_EQ(+info.size, 40u);
  EXPECT_EQ(+info.width, 32767);
  EXPECT_EQ(+info.height, 32767) << "positive: bottom-up";
  EXPECT_EQ(+info.planes, 1);
  EXPECT_EQ(+info.bitCount, 24);
  EXPECT_EQ(+info.compression, 0u);
  // The OR is 0 only if all three are, and it yields a value, so no reference to a packed field is
  // taken.
  EXPECT_EQ(info.imageBytes | info.coloursUsed | info.coloursImportant, 0u);
  EXPECT_EQ(info.xPixelsPerMeter | info.yPixelsPerMeter, 0);
}

TEST(BmpFile, RefusesSizesItCannotWrite) {
  const std::pair<uint32_t, uint32_t> cases[] = {
      {0, 0}, {0, 512}, {768, 0}, {kMaxDimension + 1, 512}, {768, kMaxDimension + 1}};
  for (const auto& [width, height] : cases) {
    BmpLayout layout{};
    std::string error;
    EXPECT_FALSE(layOutBmp(width, height, layout, error)) << width << " x " << height;
    EXPECT_NE(error.find(std::to_string(width) + " x " + std::to_string(height)), std::string::npos) << error;
  }
}

}  // namespace
