// A disc's overview: the contact sheet by default, and each thumbnail on its own.
#include <utility>
#include <vector>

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

// Thumbnails turned as their pictures: the sheet the core lays out for the same codes, each
// thumbnail alone turned as the core turns a picture of that code, and the settings that
// leave them as stored.
TEST(CApiOverview, ThumbnailsTurnedAsTheirPictures) {
  const std::vector<uint8_t> file = overview(3);
  const std::vector<uint8_t> codes[] = {{}, {0, 0, 0}, {0, 3}, {2}, {1, 0, 3, 1}};
  for (const std::vector<uint8_t>& turns : codes) {
    SCOPED_TRACE(::testing::PrintToString(turns));
    pcd::MemorySource source(file.data(), file.size());
    pcd::Image core;
    ASSERT_EQ(core.open(source, pcd::Level::BaseOver16, pcd::Rendering::Keep, pcd::heapMemory(), {}), pcd::Error::Ok);
    ASSERT_EQ(core.turnThumbnails(turns.data(), turns.size()), pcd::Error::Ok);
    Handle image = create();
    ASSERT_EQ(photocd_open_memory(image.get(), file.data(), file.size()), PHOTOCD_OK);
    const std::vector<int> rotations(turns.begin(), turns.end());
    ASSERT_EQ(photocd_set_thumbnail_rotations(image.get(), rotations.data(), rotations.size()), PHOTOCD_OK);
    photocd_info info;
    ASSERT_EQ(photocd_get_info(image.get(), &info), PHOTOCD_OK);
    EXPECT_EQ(info.width, core.width());
    EXPECT_EQ(info.height, core.height());
    EXPECT_FALSE(readAll(image.get(), {PHOTOCD_RGB, 8, 0, size_t{info.width} * 3}).empty());
    for (int k = 0; k < 3; ++k) {
      ASSERT_EQ(photocd_select_thumbnail(image.get(), k), PHOTOCD_OK);
      ASSERT_EQ(photocd_get_info(image.get(), &info), PHOTOCD_OK);
      const bool quarter = k < static_cast<int>(turns.size()) && (turns[k] & 1) != 0;
      EXPECT_EQ(info.width, quarter ? 128u : 192u) << "thumbnail " << k;
      EXPECT_EQ(info.height, quarter ? 192u : 128u) << "thumbnail " << k;
    }
    ASSERT_EQ(photocd_select_thumbnail(image.get(), -1), PHOTOCD_OK);
  }
  // Stored rows, a new open and a null list each leave the sheet as stored.
  Handle image = create();
  ASSERT_EQ(photocd_open_memory(image.get(), file.data(), file.size()), PHOTOCD_OK);
  const auto size = [&] {
    photocd_info info;
    EXPECT_EQ(photocd_get_info(image.get(), &info), PHOTOCD_OK);
    return std::make_pair(info.width, info.height);
  };
  const auto stored = size();
  const int quarter[] = {1};
  ASSERT_EQ(photocd_set_thumbnail_rotations(image.get(), quarter, 1), PHOTOCD_OK);
  ASSERT_EQ(photocd_set_orientation(image.get(), 0), PHOTOCD_OK);
  EXPECT_EQ(size(), stored);
  ASSERT_EQ(photocd_set_orientation(image.get(), 1), PHOTOCD_OK);
  EXPECT_NE(size(), stored);
  ASSERT_EQ(photocd_set_thumbnail_rotations(image.get(), nullptr, 0), PHOTOCD_OK);
  EXPECT_EQ(size(), stored);
  ASSERT_EQ(photocd_set_thumbnail_rotations(image.get(), quarter, 1), PHOTOCD_OK);
  ASSERT_EQ(photocd_open_memory(image.get(), file.data(), file.size()), PHOTOCD_OK);
  EXPECT_EQ(size(), stored);
}

// A thumbnail alone, turned: the stored one's pixels turned a quarter as the code says.
TEST(CApiOverview, AThumbnailTurnedAlone) {
  pcd::writer::RgbImage ramp(192, 128);
  for (size_t i = 0; i < ramp.rgb.size(); ++i) ramp.rgb[i] = static_cast<uint8_t>(i / 3 % 192 + i / 3 / 192 / 2);
  const std::vector<uint8_t> file = pcd::writer::writeOverview({ramp}, 1);
  Handle image = create();
  ASSERT_EQ(photocd_open_memory(image.get(), file.data(), file.size()), PHOTOCD_OK);
  ASSERT_EQ(photocd_select_thumbnail(image.get(), 0), PHOTOCD_OK);
  const std::vector<uint8_t> stored = readAll(image.get(), {PHOTOCD_RGB, 8, 0, 192 * 3});
  const int turns[] = {3};
  ASSERT_EQ(photocd_set_thumbnail_rotations(image.get(), turns, 1), PHOTOCD_OK);
  const std::vector<uint8_t> turned = readAll(image.get(), {PHOTOCD_RGB, 8, 0, 128 * 3});
  ASSERT_EQ(turned.size(), stored.size());
  size_t differ = 0;
  // Turned clockwise: the stored row y is the turned column 127 - y, read downwards.
  for (uint32_t y = 0; y < 128; ++y) {
    for (uint32_t x = 0; x < 192; ++x) {
      for (int c = 0; c < 3; ++c) differ += stored[(y * 192 + x) * 3 + c] != turned[(x * 128 + 127 - y) * 3 + c];
    }
  }
  EXPECT_EQ(differ, 0u);
}

TEST(CApiOverview, RotationsRefused) {
  const std::vector<uint8_t> file = overview(3);
  Handle image = create();
  const int turns[] = {0, 4};
  EXPECT_EQ(photocd_set_thumbnail_rotations(image.get(), turns, 1), PHOTOCD_ERROR_NOT_OPEN);
  ASSERT_EQ(photocd_open_memory(image.get(), file.data(), file.size()), PHOTOCD_OK);
  EXPECT_EQ(photocd_set_thumbnail_rotations(image.get(), turns, 2), PHOTOCD_ERROR_ARGUMENT);
  EXPECT_STREQ(photocd_message(image.get()), "rotation 4 of thumbnail 1: a code from 0 to 3");
  EXPECT_EQ(photocd_set_thumbnail_rotations(image.get(), nullptr, 2), PHOTOCD_ERROR_ARGUMENT);
  EXPECT_EQ(photocd_set_thumbnail_rotations(nullptr, turns, 1), PHOTOCD_ERROR_ARGUMENT);
}

}  // namespace
}  // namespace photocd::test
