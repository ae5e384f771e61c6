/*
 * Checks that takeModuleHeader accepts an uncompressed, bottom-up 24-bit header, returning an
 * empty text and the size, and answers other headers with a reason.
 */
#include <gtest/gtest.h>

#include "ModuleBitmapHeader.h"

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

TEST(ModuleBitmapHeader, TakesABottomUp24BitDib) {
  uint32_t width = 0, height = 0;
  EXPECT_EQ(takeModuleHeader(header(768, 512), width, height), "");
  EXPECT_EQ(width, 768u);
  EXPECT_EQ(height, 512u);
}

TEST(ModuleBitmapHeader, RefusesHeadersItCannotWrite) {
  struct Case {
    const char* what;
    BITMAPINFOHEADER info;
  };
  // Changes one field of a header that is otherwise accepted, so each refusal has a single cause.
  auto changed = [](auto change) {
    BITMAPINFOHEADER info = header(768, 512);
    change(info);
    return info;
  };
  // A negative biHeight marks rows stored from the top down; 12 is the size of a BITMAPCOREHEADER.
  const Case cases[] = {
      {"0 x 0, as from a failed size call", header(0, 0)},
      {"negative width", header(-768, 512)},
      {"top-down", header(768, -512)},
      {"32 bits", changed([](BITMAPINFOHEADER& i) { i.biBitCount = 32; })},
      {"compressed", changed([](BITMAPINFOHEADER& i) { i.biCompression = BI_RLE8; })},
      {"two planes", changed([](BITMAPINFOHEADER& i) { i.biPlanes = 2; })},
      {"core header", changed([](BITMAPINFOHEADER& i) { i.biSize = 12; })},
  };
  for (const Case& c : cases) {
    // No header here has a 7 in it, so a width stored before the refusal would show.
    uint32_t width = 7, height = 7;
    EXPECT_NE(takeModuleHeader(c.info, width, height), "") << c.what;
    EXPECT_EQ(width, 7u) << c.what;
  }
}

}  // namespace
