// A disc's overview file opens as a contact sheet: each tile is the Base/16 decode of its
// thumbnail, in file order, numbered under it; the sheet comes near 3:2 landscape; a count
// beyond the thumbnails held is cut to them, and files with none are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "pcd/Layout.h"
#include "pcd/Writer.h"

namespace {

using pcd::Error;
using pcd::writer::RgbImage;

// The sheet's layout: cells of the thumbnail (192 x 128), a label strip of 20 rows under
// it and a gap of 16 to the next, with the gap along the sheet's left and top edges too.
constexpr uint32_t kGap = 16, kCellWidth = 192 + kGap, kCellHeight = 128 + 20 + kGap;

// Thumbnail k: a diagonal gradient in its own hue, with a mark at a corner of its own, so
// that any two differ everywhere and a turned or swapped tile shows.
RgbImage thumbnail(uint32_t k) {
  RgbImage picture(192, 128);
  for (uint32_t y = 0; y < 128; ++y) {
    for (uint32_t x = 0; x < 192; ++x) {
      uint8_t* p = picture.at(x, y);
      p[0] = static_cast<uint8_t>(40 + (x + 37 * k) % 170);
      p[1] = static_cast<uint8_t>(40 + (y + 53 * k) % 170);
      p[2] = static_cast<uint8_t>(40 + (x + y + 71 * k) % 170);
      if (x < 24 && y < 16 && k % 4 == 0) p[0] = p[1] = p[2] = 250;
    }
  }
  return picture;
}

std::vector<RgbImage> thumbnails(uint32_t count) {
  std::vector<RgbImage> pictures;
  for (uint32_t k = 0; k < count; ++k) pictures.push_back(thumbnail(k));
  return pictures;
}

// The rows the decoder shows for the picture as an image pac's Base/16, in the rendering,
// turned by the rotation code.
pcd::test::Decoded asBase16(const RgbImage& picture, pcd::Rendering rendering, pcd::Depth depth,
                            uint8_t rotation = 0) {
  pcd::writer::Levels levels = pcd::writer::neutralLevels();
  levels[0] = pcd::writer::toYcc(picture);
  pcd::writer::PacFields fields;
  fields.rotation = rotation;
  return pcd::test::decodeAll(pcd::writer::assemble(fields, levels), pcd::Level::BaseOver16, rendering, depth);
}

// The whole sheet of an open overview as bottom-up rows of the depth.
std::vector<uint8_t> readSheet(pcd::Image& image, pcd::Depth depth) {
  const size_t line = size_t{image.width()} * pcd::pixelBytes(depth);
  std::vector<uint8_t> sheet(line * image.height());
  const pcd::Rect all{0, 0, static_cast<int16_t>(image.height()), static_cast<int16_t>(image.width() - 1)};
  const Error error =
      depth == pcd::Depth::Bytes ? image.read(all, sheet.data(), line) : image.readWords(all, sheet.data(), line);
  EXPECT_EQ(error, Error::Ok);
  return sheet;
}

struct Sheet {
  uint32_t count;
  uint32_t columns, rows;
};

class OverviewSheet : public testing::TestWithParam<Sheet> {};

TEST_P(OverviewSheet, TilesAreTheThumbnailsInFileOrder) {
  const Sheet& s = GetParam();
  const std::vector<RgbImage> pictures = thumbnails(s.count);
  const std::vector<uint8_t> file = pcd::writer::writeOverview(pictures, static_cast<uint16_t>(s.count));
  for (const pcd::Depth depth : {pcd::Depth::Bytes, pcd::Depth::Words}) {
    SCOPED_TRACE(depth == pcd::Depth::Bytes ? "bytes" : "words");
    pcd::MemorySource source(file.data(), file.size());
    pcd::Image image;
    // The level asked for does not matter: an overview has one size.
    ASSERT_EQ(image.open(source, pcd::Level::SixteenBase, pcd::Rendering::Keep), Error::Ok);
    ASSERT_TRUE(image.isOverview());
    EXPECT_EQ(image.thumbnails().listed, s.count);
    EXPECT_EQ(image.thumbnails().shown, s.count);
    ASSERT_EQ(image.width(), s.columns * kCellWidth + kGap);
    ASSERT_EQ(image.height(), s.rows * kCellHeight + kGap);
    const double aspect = static_cast<double>(image.width()) / image.height();
    for (const uint32_t other : {s.columns - 1, s.columns + 1}) {
      if (other == 0 || other > s.count) continue;
      const uint32_t rows = (s.count + other - 1) / other;
      const double otherAspect = static_cast<double>(other * kCellWidth + kGap) / (rows * kCellHeight + kGap);
      EXPECT_LE(std::fabs(std::log(aspect / 1.5)), std::fabs(std::log(otherAspect / 1.5)))
          << other << " columns come nearer 3:2";
    }

    const size_t pixel = pcd::pixelBytes(depth);
    const std::vector<uint8_t> sheet = readSheet(image, depth);
    // Sheet pixel (x, y), y counted from the top.
    const auto at = [&](uint32_t x, uint32_t y) { return sheet.data() + (size_t{image.height() - 1 - y} * image.width() + x) * pixel; };
    std::set<std::vector<uint8_t>> labels;
    for (uint32_t k = 0; k < s.count; ++k) {
      const uint32_t x0 = kGap + k % s.columns * kCellWidth, y0 = kGap + k / s.columns * kCellHeight;
      const pcd::test::Decoded want = asBase16(pictures[k], pcd::Rendering::Keep, depth);
      size_t wrong = 0;
      for (uint32_t y = 0; y < 128; ++y) {
        const uint8_t* expected = want.bgr.data() + size_t{127 - y} * 192 * pixel;
        wrong += !std::equal(expected, expected + 192 * pixel, at(x0, y0 + y));
      }
      EXPECT_EQ(wrong, 0u) << "rows of tile " << k + 1 << " unlike its thumbnail";
      // The label strip: ink and background only, and unlike every other tile's.
      std::vector<uint8_t> strip;
      for (uint32_t y = y0 + 128; y < y0 + 148; ++y) strip.insert(strip.end(), at(x0, y), at(x0, y) + 192 * pixel);
      const std::set<uint8_t> greys(strip.begin(), strip.end());
      EXPECT_EQ(greys, (std::set<uint8_t>{40, 200})) << "tile " << k + 1;
      EXPECT_TRUE(labels.insert(strip).second) << "tile " << k + 1 << " has another's number";
    }
    // The gap along the top and the left: background alone.
    for (uint32_t y = 0; y < kGap; ++y) EXPECT_EQ(*at(image.width() / 2, y), 40);
    for (uint32_t x = 0; x < kGap; ++x) EXPECT_EQ(*at(x, image.height() / 2), 40);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, OverviewSheet,
                         testing::Values(Sheet{1, 1, 1}, Sheet{6, 3, 2}, Sheet{24, 5, 5}, Sheet{100, 11, 10}),
                         [](const testing::TestParamInfo<Sheet>& info) {
                           return std::to_string(info.param.count) + "_thumbnails";
                         });

// Thumbnails turned as the disc's pictures are: each tile is the thumbnail's decode as an
// image pac turned by its picture's rotation code, centred in a room made square by the
// quarter turns, the rest of the room background; without a quarter turn the cells keep their
// size, and without any turn the sheet is the stored one, byte for byte.
TEST(OverviewTurns, EachThumbnailStandsAsItsPicture) {
  const std::vector<RgbImage> pictures = thumbnails(4);
  const std::vector<uint8_t> file = pcd::writer::writeOverview(pictures, 4);
  const auto opened = [&](pcd::Image& image, pcd::MemorySource& source, const std::vector<uint8_t>& codes) {
    EXPECT_EQ(image.open(source, pcd::Level::Base, pcd::Rendering::Clip), Error::Ok);
    EXPECT_EQ(image.turnThumbnails(codes.data(), codes.size()), Error::Ok);
  };
  pcd::MemorySource storedSource(file.data(), file.size()), unturnedSource(file.data(), file.size());
  pcd::Image stored, unturned;
  ASSERT_EQ(stored.open(storedSource, pcd::Level::Base, pcd::Rendering::Clip), Error::Ok);
  opened(unturned, unturnedSource, {0, 0, 0, 0, 3});  // a code past the thumbnails is no turn
  EXPECT_EQ(readSheet(unturned, pcd::Depth::Bytes), readSheet(stored, pcd::Depth::Bytes));

  const struct {
    std::vector<uint8_t> codes;
    uint32_t roomHeight;
  } cases[] = {{{1, 0, 3, 2}, 192}, {{2, 0, 2}, 128}};
  for (const auto& c : cases) {
    for (const pcd::Depth depth : {pcd::Depth::Bytes, pcd::Depth::Words}) {
      SCOPED_TRACE(std::to_string(c.roomHeight) + (depth == pcd::Depth::Bytes ? " bytes" : " words"));
      pcd::MemorySource source(file.data(), file.size());
      pcd::Image image;
      opened(image, source, c.codes);
      const uint32_t cellHeight = c.roomHeight + 20 + kGap;
      const uint32_t columns = (image.width() - kGap) / kCellWidth;
      ASSERT_EQ(image.width(), columns * kCellWidth + kGap);
      ASSERT_EQ(image.height(), (4 + columns - 1) / columns * cellHeight + kGap);
      const size_t pixel = pcd::pixelBytes(depth);
      const std::vector<uint8_t> sheet = readSheet(image, depth);
      const auto at = [&](uint32_t x, uint32_t y) {
        return sheet.data() + (size_t{image.height() - 1 - y} * image.width() + x) * pixel;
      };
      for (uint32_t k = 0; k < 4; ++k) {
        const uint8_t code = k < c.codes.size() ? c.codes[k] : 0;
        const pcd::test::Decoded want = asBase16(pictures[k], pcd::Rendering::Clip, depth, code);
        const uint32_t x0 = kGap + k % columns * kCellWidth, y0 = kGap + k / columns * cellHeight;
        const uint32_t left = x0 + (192 - want.width) / 2, top = y0 + (c.roomHeight - want.height) / 2;
        size_t wrong = 0, notBackground = 0;
        for (uint32_t y = y0; y < y0 + c.roomHeight; ++y) {
          for (uint32_t x = x0; x < x0 + 192; ++x) {
            const bool inTile = x >= left && x < left + want.width && y >= top && y < top + want.height;
            const uint8_t* got = at(x, y);
            if (!inTile) {
              notBackground += *got != 40;
              continue;
            }
            const uint8_t* expected =
                want.bgr.data() + (size_t{want.height - 1 - (y - top)} * want.width + (x - left)) * pixel;
            wrong += !std::equal(expected, expected + pixel, got);
          }
        }
        EXPECT_EQ(wrong, 0u) << "pixels of tile " << k + 1 << " unlike its picture's turn " << int{code};
        EXPECT_EQ(notBackground, 0u) << "tile " << k + 1;
      }
    }
  }
}

// Counts against the thumbnails a file holds.
TEST(OverviewCount, IsCutToWhatTheFileHoldsAndRefusedWithoutAThumbnail) {
  const struct {
    const char* label;
    uint32_t held;
    uint16_t count;
    size_t cutBy;  // bytes taken off the end
    Error error;
    uint32_t shown;
  } cases[] = {
      {"as many as held", 3, 3, 0, Error::Ok, 3},
      {"fewer than held: the count rules", 5, 2, 0, Error::Ok, 2},
      {"more than held: cut to them", 3, 30, 0, Error::Ok, 3},
      {"a count of 65535", 2, 65535, 0, Error::Ok, 2},
      {"the last thumbnail cut short: not held", 3, 3, 1, Error::Ok, 2},
      {"trailing bytes after the last", 2, 2, 0, Error::Ok, 2},
      {"a count of 0", 3, 0, 0, Error::EmptyOverview, 0},
      {"one thumbnail a byte short", 1, 1, 1, Error::Truncated, 0},
      {"the header alone", 0, 4, 0, Error::Truncated, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<uint8_t> file = pcd::writer::writeOverview(thumbnails(c.held), c.count);
    file.resize(file.size() - c.cutBy);
    if (std::string(c.label) == "trailing bytes after the last") file.resize(file.size() + 5000, 0x77);
    pcd::MemorySource source(file.data(), file.size());
    pcd::Image image;
    ASSERT_EQ(image.open(source), c.error);
    EXPECT_EQ(image.isOpen(), c.error == Error::Ok);
    if (c.error != Error::Ok) continue;
    EXPECT_EQ(image.thumbnails().listed, c.count);
    EXPECT_EQ(image.thumbnails().shown, c.shown);
    std::vector<uint8_t> row(size_t{image.width()} * 3);
    EXPECT_EQ(image.read({0, 0, 1, static_cast<int16_t>(image.width() - 1)}, row.data(), row.size()), Error::Ok);
  }
  // Shorter than the count's bytes.
  const std::vector<uint8_t> signature{'P', 'C', 'D', '_', 'O', 'P', 'A', 0};
  pcd::MemorySource source(signature.data(), signature.size());
  pcd::Image image;
  EXPECT_EQ(image.open(source), Error::Truncated);
}

}  // namespace
