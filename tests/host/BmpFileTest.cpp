/*
 * Checks layOutBmp, which turns a bitmap info header into a row stride, a row count and a file
 * header, or gives a reason for refusing. The helper header() builds a 24-bit uncompressed header
 * of a given size; the first two tests vary that size, and the last one also changes single fields
 * to see each header refused with a text.
 */
#include <gtest/gtest.h>

#include "BmpFile.h"

namespace {

BITMAPINFOHEADER header(int32_t width, int32_t height) {
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  return info;
}

TEST(BmpFile, RowsArePaddedToFourBytes) {
  struct Case {
    int32_t width;
    uint32_t stride;
  };
  // Three bytes a pixel, rounded up to a multiple of 4: width 5 needs 15 bytes and gets 16, width
  // 767 needs 2301 and gets 2304, while 768 needs exactly 2304.
  const Case cases[] = {{1, 4},  {2, 8},      {3, 12},     {4, 12},
                        {5, 16}, {767, 2304}, {768, 2304}, {kMaxDimension, 98304}};
  for (const Case& c : cases) {
    BmpLayout layout{};
    std::string error;
    ASSERT_TRUE(layOutBmp(header(c.width, 3), layout, error)) << c.width << ": " << error;
    EXPECT_EQ(layout.rowStride, c.stride) << c.width;
    EXPECT_EQ(layout.rows, 3u);
    EXPECT_EQ(layout.fileHeader.fileBytes, 54 + 3 * c.stride) << c.width;
  }
}

TEST(BmpFile, FileHeader) {
  BmpLayout layout{};
  std::string error;
  ASSERT_TRUE(layOutBmp(header(kMaxDimension, kMaxDimension), layout, error)) << error;
  EXPECT_EQ(std::string(layout.fileHeader.type, 2), "BM");
  // That is 3,221,127,222 bytes, more than a signed 32-bit integer holds, so the sum has to be
  // unsigned throughout.
  EXPECT_EQ(layout.fileHeader.fileBytes, 54u + 98304u * 32767u);
  EXPECT_EQ(layout.fileHeader.reserved1, 0);
  EXPECT_EQ(layout.fileHeader.reserved2, 0);
  EXPECT_EQ(layout.fileHeader.pixelOffset, 54u);
}

TEST(BmpFile, RefusesHeadersItCannotWrite) {
  struct Case {
    const char* what;
    BITMAPINFOHEADER info;
  };
  // Each call alters a fresh valid header, so the altered field alone can cause the refusal.
  auto changed = [](auto change) {
    BITMAPINFOHEADER info = header(768, 512);
    change(info);
    return info;
  };
  const Case cases[] = {
      {"0 x 0, as from a failed size call", header(0, 0)},
      {"no width", header(0, 512)},
      {"no height", header(768, 0)},
      {"negative width", header(-768, 512)},
      {"top-down", header(768, -512)},
      {"too wide for the module", header(kMaxDimension + 1, 512)},
      {"too tall for the module", header(768, kMaxDimension + 1)},
      {"32 bits", changed([](BITMAPINFOHEADER& i) { i.biBitCount = 32; })},
      {"compressed", changed([](BITMAPINFOHEADER& i) { i.biCompression = BI_RLE8; })},
      {"two planes", changed([](BITMAPINFOHEADER& i) { i.biPlanes = 2; })},
      {"core header", changed([](BITMAPINFOHEADER& i) { i.biSize = 12; })},
  };
  for (const Case& c : cases) {
    BmpLayout layout{};
    std::string error;
    EXPECT_FALSE(layOutBmp(c.info, layout, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
