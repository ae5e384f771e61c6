// The portable TIFF writer read back by libtiff: every sample of 8- and 16-bit pictures,
// some smooth, some noisy enough to fill the LZW table many times over, and the scan's
// metadata among the tags and in the EXIF directory.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "TiffFile.h"

namespace {

struct Picture {
  uint32_t width, height, bits;
  bool noisy;
};

// R, G, B samples, top row first, as the writer takes them.
std::vector<uint8_t> samplesOf(const Picture& p) {
  const size_t sampleBytes = p.bits / 8;
  std::vector<uint8_t> rgb(size_t{p.width} * p.height * 3 * sampleBytes);
  std::mt19937 random(p.width * 31 + p.height);
  for (size_t i = 0; i < rgb.size() / sampleBytes; ++i) {
    const uint32_t smooth = static_cast<uint32_t>((i / 3 % p.width) * 40 + i / 3 / p.width * 7 + i % 3 * 1000);
    const uint32_t value = p.noisy ? random() : smooth;
    for (size_t b = 0; b < sampleBytes; ++b) rgb[i * sampleBytes + b] = static_cast<uint8_t>(value >> (8 * b));
  }
  return rgb;
}

class TiffFileTest : public testing::TestWithParam<Picture> {};

TEST_P(TiffFileTest, ReadsBackThroughLibtiff) {
  const Picture& p = GetParam();
  ScanMetadata scan;
  scan.created = 773065800;
  scan.make = "SCANCO";
  scan.software = "pcd2bmp 1.1";
  TiffFile writer(p.width, p.height, p.bits, scan);
  const std::vector<uint8_t> rgb = samplesOf(p);
  const size_t sampleBytes = p.bits / 8, line = size_t{p.width} * 3 * sampleBytes;
  for (uint32_t y = 0; y < p.height; ++y) writer.addRow(rgb.data() + y * line);
  const std::vector<uint8_t> file = writer.finish();
  // Past the header and the directories, smooth samples take under half their bytes, and
  // even noise no more than half as much again.
  EXPECT_LT(file.size(), 1024 + (p.noisy ? rgb.size() * 3 / 2 : rgb.size() / 2));

  const std::string path = testing::TempDir() + "/written-" + std::to_string(p.width) + "x" +
                           std::to_string(p.height) + "-" + std::to_string(p.bits) + (p.noisy ? "-noisy" : "") + ".tif";
  FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), out), file.size());
  std::fclose(out);

  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  ASSERT_NE(tiff, nullptr);
  uint32_t width = 0, height = 0;
  uint16_t bits = 0, samples = 0, compression = 0, predictor = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
  TIFFGetField(tiff, TIFFTAG_PREDICTOR, &predictor);
  EXPECT_EQ(width, p.width);
  EXPECT_EQ(height, p.height);
  EXPECT_EQ(bits, p.bits);
  EXPECT_EQ(samples, 3);
  EXPECT_EQ(compression, COMPRESSION_LZW);
  EXPECT_EQ(predictor, PREDICTOR_HORIZONTAL);

  // libtiff hands 16-bit samples as the processor's own words; the writer took them
  // little-endian.
  std::vector<uint8_t> expected = rgb;
  if (sampleBytes == 2) {
    for (size_t at = 0; at < expected.size(); at += 2) {
      const uint16_t word = static_cast<uint16_t>(rgb[at] | rgb[at + 1] << 8);
      std::memcpy(&expected[at], &word, 2);
    }
  }
  std::vector<uint8_t> row(TIFFScanlineSize(tiff));
  ASSERT_EQ(row.size(), line);
  size_t wrongRows = 0;
  for (uint32_t y = 0; y < height; ++y) {
    ASSERT_EQ(TIFFReadScanline(tiff, row.data(), y), 1) << "row " << y;
    wrongRows += !std::equal(row.begin(), row.end(), expected.begin() + y * line);
  }
  EXPECT_EQ(wrongRows, 0u);

  char* text = nullptr;
  ASSERT_EQ(TIFFGetField(tiff, TIFFTAG_DATETIME, &text), 1);
  EXPECT_STREQ(text, "1994:07:01 12:30:00");
  ASSERT_EQ(TIFFGetField(tiff, TIFFTAG_MAKE, &text), 1);
  EXPECT_STREQ(text, "SCANCO");
  ASSERT_EQ(TIFFGetField(tiff, TIFFTAG_SOFTWARE, &text), 1);
  EXPECT_STREQ(text, "pcd2bmp 1.1");
  uint64_t exif = 0;
  ASSERT_EQ(TIFFGetField(tiff, TIFFTAG_EXIFIFD, &exif), 1);
  ASSERT_EQ(TIFFReadEXIFDirectory(tiff, exif), 1);
  ASSERT_EQ(TIFFGetField(tiff, EXIFTAG_DATETIMEDIGITIZED, &text), 1);
  EXPECT_STREQ(text, "1994:07:01 12:30:00");
  uint16_t colourSpace = 0;
  ASSERT_EQ(TIFFGetField(tiff, EXIFTAG_COLORSPACE, &colourSpace), 1);
  EXPECT_EQ(colourSpace, 1);
  TIFFClose(tiff);
}

INSTANTIATE_TEST_SUITE_P(Pictures, TiffFileTest,
                         testing::Values(Picture{1, 1, 8, false}, Picture{7, 33, 8, false}, Picture{3072, 40, 8, false},
                                         Picture{512, 64, 8, true}, Picture{3072, 40, 16, false},
                                         Picture{300, 50, 16, true}));

}  // namespace
