// Reads in every pixel layout against the library's bottom-up B, G, R read of the same
// picture: each order of the channels, alpha, both row orders and both depths, over each way
// the rows are made (a raw level as stored and turned, a coded level as stored and turned,
// an overview's sheet) and rectangles that start off the origin, run past the picture or
// meet a caller's line too short for them. Nothing outside the pixels asked for is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "CodedStream.h"
#include "Fixtures.h"
#include "pcd/PixelLayout.h"
#include "pcd/Writer.h"

namespace {

using pcd::Channels;
using pcd::Depth;
using pcd::Error;
using pcd::PixelLayout;
using pcd::Rect;
using pcd::RowOrder;

struct Picture {
  const char* label;
  std::vector<uint8_t> (*file)();
  pcd::Level level;
};

std::vector<uint8_t> hires(const char* name) {
  return pcd::test::readFile(std::string(PCD_TEST_DATA) + "/hires/" + name);
}

std::vector<uint8_t> overview() {
  std::vector<pcd::writer::RgbImage> thumbnails(3, pcd::writer::RgbImage(192, 128));
  for (uint32_t k = 0; k < thumbnails.size(); ++k) {
    for (uint32_t y = 0; y < 128; ++y) {
      for (uint32_t x = 0; x < 192; ++x) {
        uint8_t* p = thumbnails[k].at(x, y);
        p[0] = static_cast<uint8_t>(40 + x * 3 / 4 + 20 * k);
        p[1] = static_cast<uint8_t>(60 + y);
        p[2] = static_cast<uint8_t>(200 - x / 2 - 30 * k);
      }
    }
  }
  return pcd::writer::writeOverview(thumbnails, 3);
}

const Picture kPictures[] = {
    {"raw level as stored", [] { return pcd::test::scenePac("gradient", 0); }, pcd::Level::BaseOver16},
    {"raw level turned", [] { return pcd::test::scenePac("gradient", 1); }, pcd::Level::BaseOver16},
    {"coded level as stored", [] { return hires("landscape-16base.pcd"); }, pcd::Level::FourBase},
    {"coded level turned", [] { return hires("portrait-16base.pcd"); }, pcd::Level::FourBase},
    {"overview sheet", overview, pcd::Level::Base},
};

// A rectangle in a picture of width x height, and the caller's line: this many pixels of the
// layout and bytes more.
struct Area {
  const char* label;
  Rect (*rect)(int16_t width, int16_t height);
  int32_t linePixels;  // negative: the picture's width less this many
  size_t lineExtraBytes;
};

const Area kAreas[] = {
    {"whole picture", [](int16_t w, int16_t h) { return Rect{0, 0, h, int16_t(w - 1)}; }, 0, 0},
    // In either row order the first row is alone and the others go in pairs.
    {"whole rows from an odd row on, past the last",
     [](int16_t w, int16_t h) { return Rect{int16_t(h - 9), 0, INT16_MAX, int16_t(w - 1)}; }, 0, 0},
    {"off the origin", [](int16_t, int16_t) { return Rect{7, 33, 21, 73}; }, 41, 0},
    {"a line too short for the rectangle, padded",
     [](int16_t, int16_t) { return Rect{2, 16, 12, INT16_MAX}; }, 29, 2},
};

constexpr size_t kGuard = 64;
constexpr uint8_t kFill = 0xEE;

class PixelLayouts : public testing::TestWithParam<Picture> {};

TEST_P(PixelLayouts, HoldTheBgrPixelsRearranged) {
  const std::vector<uint8_t> file = GetParam().file();
  ASSERT_FALSE(file.empty());
  pcd::MemorySource source(file.data(), file.size());
  pcd::Image image;
  ASSERT_EQ(image.open(source, GetParam().level), Error::Ok);
  ASSERT_EQ(image.level(), image.isOverview() ? pcd::Level::BaseOver16 : GetParam().level);
  const auto width = static_cast<int16_t>(image.width()), height = static_cast<int16_t>(image.height());

  for (const Depth depth : {Depth::Bytes, Depth::Words}) {
    const size_t sample = depth == Depth::Bytes ? 1 : 2, bgrPixel = 3 * sample;
    const pcd::test::Decoded reference = pcd::test::decodeAll(file, GetParam().level, pcd::Rendering::Clip, depth);
    ASSERT_EQ(reference.width, image.width());
    for (const Channels channels : {Channels::BGR, Channels::RGB, Channels::RGBA, Channels::BGRA}) {
      // Where each of the pixel's channels comes from among B, G, R; 3 is alpha.
      const size_t from[4] = {pcd::redFirst(channels) ? 2u : 0u, 1, pcd::redFirst(channels) ? 0u : 2u, 3};
      for (const RowOrder rows : {RowOrder::BottomUp, RowOrder::TopDown}) {
        const PixelLayout layout{rows, channels, depth};
        const size_t pixel = pcd::pixelBytes(layout);
        for (const Area& area : kAreas) {
          SCOPED_TRACE(std::string(area.label) + ", " + std::to_string(pixel) + " bytes a pixel, " +
                       (rows == RowOrder::TopDown ? "top-down" : "bottom-up") +
                       (pcd::redFirst(channels) ? ", red first" : ", blue first"));
          const Rect rect = area.rect(width, height);
          const size_t linePixels = area.linePixels > 0 ? size_t(area.linePixels) : size_t(width + area.linePixels);
          const size_t lineBytes = linePixels * pixel + area.lineExtraBytes;
          const size_t lines = size_t(std::min(rect.bottom, height) - rect.top);
          const size_t columns = std::min<size_t>(std::min<int>(rect.right, width - 1) - rect.left + 1, linePixels);
          std::vector<uint8_t> got(kGuard + lines * lineBytes + kGuard, kFill), want(got.size(), kFill);
          for (size_t line = 0; line < lines; ++line) {
            const size_t row = rows == RowOrder::BottomUp ? rect.top + line : height - 1 - (rect.top + line);
            for (size_t c = 0; c < columns; ++c) {
              const uint8_t* bgr = reference.bgr.data() + (row * width + rect.left + c) * bgrPixel;
              uint8_t* at = want.data() + kGuard + line * lineBytes + c * pixel;
              for (size_t channel = 0; channel < pixel / sample; ++channel) {
                for (size_t b = 0; b < sample; ++b)
                  at[channel * sample + b] = from[channel] == 3 ? 0xFF : bgr[from[channel] * sample + b];
              }
            }
          }
          ASSERT_EQ(image.read(rect, layout, got.data() + kGuard, lineBytes), Error::Ok);
          EXPECT_TRUE(got == want);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PixelLayouts, testing::ValuesIn(kPictures),
                         [](const testing::TestParamInfo<Picture>& picture) {
                           std::string name = picture.param.label;
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
