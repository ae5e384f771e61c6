// A disc's overview: the contact sheet by default, and each thumbnail on its own.
#include <gtest/gtest.h>

#include "CapiTestSupport.h"
#include "pcd/Writer.h"

namespace photocd::test {
namespace {

// Three flat thumbnails of distinct colours, and a header that counts them.
std::vector<uint8_t> overview(uint16_t count) {
  const uint8_t colours[3][3] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}};
  std::vector<pcd::writer::RgbImage> thumbnails;
  for (const auto& colour : colours) {
    pcd::writer::RgbImage picture(192, 128);
    for (size_t i = 0; i < picture.rgb.size(); ++i) picture.rgb[i] = colour[i % 3];
    thumbnails.push_back(picture);
  }
  return pcd::writer::writeOverview(thumbnails, count);
}

TEST(CApiOverview, TheSheetOrOneThumbnail) {
  const std::vector<uint8_t> file = overview(3);
  Handle image = create();
  ASSERT_EQ(photocd_open_memory(image.get(), file.data(), file.size()), PHOTOCD_OK);
  photocd_info info;
  ASSERT_EQ(photocd_get_info(image.get(), &info), PHOTOCD_OK);
  EXPECT_EQ(info.thumbnails, 3);
  EXPECT_EQ(info.thumbnail, -1);
  EXPECT_GT(info.width * info.height, 3u * 192 * 128);  // the sheet: the thumbnails with gaps
  EXPECT_EQ(info.level, PHOTOCD_LEVEL_BASE16);
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(photocd_select_thumbnail(image.get(), k), PHOTOCD_OK);
    ASSERT_EQ(photocd_get_info(image.get(), &info), PHOTOCD_OK);
    EXPECT_EQ(info.width, 192u);
    EXPECT_EQ(info.height, 128u);
    EXPECT_EQ(info.thumbnail, k);
    const std::vector<uint8_t> rows = readAll(image.get(), {PHOTOCD_RGB, 8, 0, 192 * 3});
    ASSERT_EQ(rows.size(), size_t{192} * 128 * 3);
    // The thumbnail's own colour strongest, everywhere.
    size_t wrong = 0;
    for (size_t p = 0; p < rows.size(); p += 3) {
      for (int c = 0; c < 3; ++c) wrong += c != k && rows[p + c] >= rows[p + k];
    }
    EXPECT_EQ(wrong, 0u) << "thumbnail " << k;
  }
  EXPECT_EQ(photocd_select_thumbnail(image.get(), 3), PHOTOCD_ERROR_NO_THUMBNAIL);
  EXPECT_STREQ(photocd_message(image.get()), "thumbnail 3 of 3");
  EXPECT_EQ(photocd_select_thumbnail(image.get(), -2), PHOTOCD_ERROR_NO_THUMBNAIL);
  ASSERT_EQ(photocd_select_thumbnail(image.get(), -1), PHOTOCD_OK);
  ASSERT_EQ(photocd_get_info(image.get(), &info), PHOTOCD_OK);
  EXPECT_GT(info.width * info.height, 3u * 192 * 128);
}

// A header that counts more thumbnails than the file holds: those it holds, and a warning.
TEST(CApiOverview, ShortOfItsCount) {
  const std::vector<uint8_t> file = overview(5);
  Handle image = create();
  ASSERT_EQ(photocd_open_memory(image.get(), file.data(), file.size()), PHOTOCD_OK);
  photocd_info info;
  ASSERT_EQ(photocd_get_info(image.get(), &info), PHOTOCD_OK);
  EXPECT_EQ(info.thumbnails, 3);
  EXPECT_STREQ(photocd_warning(image.get()), "the overview counts 5 thumbnails; the sheet shows the 3 the file holds");
}

}  // namespace
}  // namespace photocd::test
