// The two reference image pacs in tests/data/hires: every sample of their 4Base and 16Base
// planes against the digests of the planes a correct decoder produces, and the display rows
// made from those planes, turned upright, against the display equations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FileSource.h"
#include "pcd/Image.h"
#include "Sha256.h"

namespace {

using pcd::Level;

std::string referencePath(const char* name) { return std::string(PCD_TEST_DATA) + "/hires/" + name; }

// The digest of a plane as a binary PGM file (P5, maxval 255), the form the digests were taken of.
std::string pgmDigest(const uint8_t* samples, uint32_t width, uint32_t height) {
  const std::string head = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  hash::Sha256 sha;
  sha.update(head.data(), head.size());
  sha.update(samples, size_t{width} * height);
  return sha.hex();
}

struct Reference {
  const char* file;
  Level level;
  uint32_t presentedWidth, presentedHeight;
  const char *y, *c1, *c2;
};

const Reference kReferences[] = {
    {"landscape-16base.pcd", Level::FourBase, 1536, 1024,
     "ee08a946e801bacab9a60b6ed7bb6cc0ea968d07aa2f759e1b3d18b3272ec4be",
     "8920380633c74530ad5fb751af36f7436cc8d871ae2281fe482b9321b0955c7a",
     "1e214847828651aec8f0f6269df290a88d393c119e32075b7b3e7790f1d58fa9"},
    {"landscape-16base.pcd", Level::SixteenBase, 3072, 2048,
     "22d48941840bf6997151064550edd5ddeafdda05640c15d6138a059cffe2816a",
     "bf27e0de555802b827f9cb2b6cdea58286363c9ea2237501d689d15be9e7bf07",
     "5872fca41ab4c2704f21f13a67026fe2d5fc34b0c31f2404e5f04fddd1352a83"},
    {"portrait-16base.pcd", Level::FourBase, 1024, 1536,
     "2e3deaf14160e2ad26e6fb3010d76fe03721252df331285fb0a462d25e28dd28",
     "826c9d23f5ba913343d2e95cd430b14f1fba4c25dc6fbae4e11e6915a29fee2a",
     "ce73b0131affe4da7e7ad5efe0a9153b97c1e14c9efa11cc156f875f185f42db"},
    {"portrait-16base.pcd", Level::SixteenBase, 2048, 3072,
     "5804b2414d879bcf6d175cf4b0e2cb8bdfcb474fdf1d9c2e3c67609a8dc9f6a8",
     "6a4ce59431e73500648110e544fc63205cfc660a5a8dbdb1b5feceff7ecf2f8e",
     "de798726c1bb81267b345116f56c8ba8ebcef6cd8ff1a2265651b6cef9866c84"},
};

class ReferenceFile : public testing::TestWithParam<Reference> {};

// The display value of stored pixel (x, y) from the planes, in double precision: chroma
// upsampled with each sample at the centre of its 2 x 2 block, edges clamped.
void displayPixel(const pcd::Image::StoredPlanes& p, int x, int y, double bgr[3]) {
  const int half = static_cast<int>(p.width / 2), rows = static_cast<int>(p.height / 2);
  const auto chroma = [&](const uint8_t* plane) {
    const int cx = x / 2, cy = y / 2;
    const int nx = std::clamp(x % 2 ? cx + 1 : cx - 1, 0, half - 1);
    const int ny = std::clamp(y % 2 ? cy + 1 : cy - 1, 0, rows - 1);
    const auto at = [&](int u, int v) { return static_cast<double>(plane[size_t(v) * half + u]); };
    return (9 * at(cx, cy) + 3 * at(nx, cy) + 3 * at(cx, ny) + at(nx, ny)) / 16;
  };
  const double l = 1.3584 * p.y[size_t(y) * p.width + x];
  const double u = 2.2179 * (chroma(p.c1) - 156), v = 1.8215 * (chroma(p.c2) - 137);
  bgr[0] = l + u;
  bgr[1] = l - 0.194 * u - 0.509 * v;
  bgr[2] = l + v;
}

TEST_P(ReferenceFile, PlanesAreExactAndRowsShowThemUpright) {
  const Reference& ref = GetParam();
  pcd::test::FileSource file;
  ASSERT_TRUE(file.open(referencePath(ref.file)));
  pcd::Image image;
  ASSERT_EQ(image.open(file, ref.level), pcd::Error::Ok);
  EXPECT_EQ(image.level(), ref.level);
  ASSERT_EQ(image.width(), ref.presentedWidth);
  ASSERT_EQ(image.height(), ref.presentedHeight);
  EXPECT_EQ(image.storedPlanes().y, nullptr);

  const size_t line = size_t{image.width()} * 3;
  std::vector<uint8_t> rows(line * image.height());
  const pcd::Rect all{0, 0, static_cast<int16_t>(image.height()), static_cast<int16_t>(image.width() - 1)};
  ASSERT_EQ(image.read(all, rows.data(), line), pcd::Error::Ok);
  EXPECT_EQ(image.damagedRows(), 0u);

  const pcd::Image::StoredPlanes planes = image.storedPlanes();
  ASSERT_NE(planes.y, nullptr);
  EXPECT_EQ(pgmDigest(planes.y, planes.width, planes.height), ref.y);
  EXPECT_EQ(pgmDigest(planes.c1, planes.width / 2, planes.height / 2), ref.c1);
  EXPECT_EQ(pgmDigest(planes.c2, planes.width / 2, planes.height / 2), ref.c2);

  // Every 7th stored pixel both ways, through the rotation code, within one of exact.
  const int w = static_cast<int>(planes.width), h = static_cast<int>(planes.height);
  const uint8_t rotation = image.info().rotation;
  int worst = 0;
  for (int y = 0; y < h; y += 7) {
    for (int x = 0; x < w; x += 7) {
      // Presented row from the bottom and column of stored (x, y), by rotation code.
      const int row[] = {h - 1 - y, x, y, w - 1 - x}, column[] = {x, y, w - 1 - x, h - 1 - y};
      const uint8_t* got = rows.data() + size_t(row[rotation]) * line + size_t(column[rotation]) * 3;
      double expected[3];
      displayPixel(planes, x, y, expected);
      for (int c = 0; c < 3; ++c) {
        const int want = static_cast<int>(std::clamp(std::floor(expected[c] + 0.5), 0.0, 255.0));
        worst = std::max(worst, std::abs(got[c] - want));
      }
    }
  }
  EXPECT_LE(worst, 1);
}

// Rectangles of any shape take the same pixels as the whole read, and nothing else: odd
// first rows, strips that split row pairs, a left edge inside the row, a line too short for
// the rest, with guard bytes around every line; as bytes and as words, from one open image,
// so that each depth's rows also follow the other's.
TEST(ReferenceRectangles, EqualTheWholeReadAndWriteNothingElse) {
  for (const char* name : {"landscape-16base.pcd", "portrait-16base.pcd"}) {
    SCOPED_TRACE(name);
    pcd::test::FileSource file;
    ASSERT_TRUE(file.open(referencePath(name)));
    pcd::Image image;
    ASSERT_EQ(image.open(file, Level::FourBase), pcd::Error::Ok);
    const uint32_t w = image.width(), h = image.height();
    for (const pcd::Depth depth : {pcd::Depth::Bytes, pcd::Depth::Words}) {
      const auto read = [&](const pcd::Rect& rect, uint8_t* buffer, size_t lineBytes) {
        return depth == pcd::Depth::Bytes ? image.read(rect, buffer, lineBytes)
                                          : image.readWords(rect, buffer, lineBytes);
      };
      const size_t pixel = pcd::pixelBytes(depth), line = size_t{w} * pixel;
      std::vector<uint8_t> whole(line * h);
      ASSERT_EQ(read({0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w - 1)}, whole.data(), line),
                pcd::Error::Ok);
      constexpr uint8_t kGuard = 0xA5;
      const uint32_t left = 5, columns = 301;  // the line holds 301 of the w - 5 pixels asked for
      const size_t lineBytes = columns * pixel + 2;
      for (const uint32_t strip : {1u, 7u, 16u}) {
        for (uint32_t top = 3; top < h; top += strip) {
          const uint32_t rows = std::min(strip, h - top);
          std::vector<uint8_t> got(lineBytes * rows + 1, kGuard);
          const pcd::Rect rect{static_cast<int16_t>(top), static_cast<int16_t>(left),
                               static_cast<int16_t>(top + strip), static_cast<int16_t>(w + 10)};
          ASSERT_EQ(read(rect, got.data(), lineBytes), pcd::Error::Ok);
          for (uint32_t r = 0; r < rows; ++r) {
            const uint8_t* want = whole.data() + size_t{top + r} * line + left * pixel;
            const uint8_t* at = got.data() + r * lineBytes;
            ASSERT_TRUE(std::equal(at, at + columns * pixel, want))
                << pixel << " bytes a pixel, strip " << strip << ", row " << top + r;
            ASSERT_EQ(at[columns * pixel], kGuard);
            ASSERT_EQ(at[columns * pixel + 1], kGuard);
          }
          ASSERT_EQ(got.back(), kGuard);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothFilesBothLevels, ReferenceFile, testing::ValuesIn(kReferences),
                         [](const testing::TestParamInfo<Reference>& info) {
                           std::string name = info.param.file;
                           name = name.substr(0, name.find('-'));
                           return name + (info.param.level == Level::FourBase ? "_4Base" : "_16Base");
                         });

}  // namespace
