// What the fixture writer puts in the header sectors, read back by the decoder where it
// can be, and the inputs the writer refuses.
#include <gtest/gtest.h>

#include <cstring>

#include "Fixtures.h"
#include "pcd/Layout.h"
#include "pcd/Ppm.h"
#include "pcd/Scene.h"

namespace {

using pcd::Error;

TEST(Writer, HeaderFieldsReadBackAsWritten) {
  pcd::writer::PacFields fields;
  fields.rotation = 3;
  // 0xC8 | 0x01 is 0xC9. Rotation 3 sets both low bits, which gives the 0xCB expected below.
  fields.attribute = 0xC8 | 0x01;  // the rotation bits given here are replaced
  fields.version[0] = 6;
  fields.version[1] = 0;
  fields.created = 0x12345678;
  fields.modified = 0xFEDCBA98;
  fields.medium = 5;
  fields.productType = "PRODUCT";
  fields.scannerVendor = "ABCDEFGHIJKLMNOPQRST";        // exactly fills its 20 bytes
  fields.scannerProduct = "0123456789ABCDEF-too-long";  // 16 bytes kept
  pcd::writer::RgbImage upright;
  // The scene is drawn for the same rotation that goes into the fields, since writeImagePac
  // refuses a picture whose shape does not fit its rotation.
  ASSERT_TRUE(pcd::writer::makeScene("gradient", fields.rotation, upright));
  std::vector<uint8_t> pac;
  std::string error;
  ASSERT_TRUE(pcd::writer::writeImagePac(upright, fields, pac, error)) << error;
  ASSERT_EQ(pac.size(), 0xC0000u);

  // These bytes are checked in the file itself: the leading run of 0xFF, then four copies of the
  // attribute byte, of which readInfo reports only one value.
  for (size_t i = 0; i < 32; ++i) EXPECT_EQ(pac[i], 0xFF) << i;
  for (size_t i = 72; i < 76; ++i) EXPECT_EQ(pac[i], 0xCB) << i;

  pcd::MemorySource source(pac.data(), pac.size());
  pcd::PacInfo info;
  ASSERT_EQ(pcd::readInfo(source, info), Error::Ok);
  EXPECT_EQ(info.attribute, 0xCB);
  EXPECT_EQ(info.rotation, 3);
  EXPECT_EQ(info.highest, pcd::Highest::SixteenBase);
  EXPECT_EQ(info.compressionClass, 3);
  EXPECT_EQ(info.versionMajor, 6);
  EXPECT_EQ(info.versionMinor, 0);
  EXPECT_EQ(info.created, 0x12345678u);
  EXPECT_EQ(info.modified, 0xFEDCBA98u);
  EXPECT_EQ(info.medium, pcd::Medium::BlackWhiteReversal);
  EXPECT_STREQ(info.productType, "PRODUCT");
  // A name that fills its field leaves no room for a terminator, so this comparison also needs the
  // reader to end the string itself.
  EXPECT_STREQ(info.scannerVendor, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_STREQ(info.scannerProduct, "0123456789ABCDEF");

  pcd::Image image;
  ASSERT_EQ(image.open(source), Error::Ok);
  // Rotation 3 is a quarter turn, so the picture is presented upright, 512 wide and 768 high.
  EXPECT_EQ(image.width(), 512u);
  EXPECT_EQ(image.height(), 768u);
}

TEST(Writer, TextFieldsPaddedWithNulsOrHoldingControlBytes) {
  std::vector<uint8_t> pac = pcd::test::scenePac("marker", 0);
  char* head = reinterpret_cast<char*>(pac.data() + pcd::layout::kIpiOffset);
  // Patches the text straight into the header, past the writer's own padding. memcpy with the full
  // length is needed because a string copy would stop at the first NUL.
  std::memcpy(head + offsetof(pcd::layout::IpiHead, productType), "AB\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20);
  std::memcpy(head + offsetof(pcd::layout::IpiHead, scannerVendor), "v\x01\xE9 end             ", 20);
  pcd::MemorySource source(pac.data(), pac.size());
  pcd::PacInfo info;
  ASSERT_EQ(pcd::readInfo(source, info), Error::Ok);
  // The NULs end the text at two characters. In the next field the bytes 0x01 and 0xE9 each come
  // back as a question mark, the inner space stays and the trailing spaces go.
  EXPECT_STREQ(info.productType, "AB");
  EXPECT_STREQ(info.scannerVendor, "v?? end");
}

TEST(Writer, RefusesPicturesOfTheWrongShape) {
  // An unturned picture must be 768 x 512 and a quarter-turned one 512 x 768, so the first three
  // have their sides swapped. The fourth is one pixel too narrow. The last has the right shape for
  // no turn, but 4 is not a rotation code.
  static const struct {
    uint32_t width, height;
    uint8_t rotation;
  } kCases[] = {{512, 768, 0}, {768, 512, 1}, {768, 512, 3}, {767, 512, 0}, {768, 512, 4}};
  for (const auto& c : kCases) {
    pcd::writer::RgbImage upright(c.width, c.height);
    pcd::writer::PacFields fields;
    fields.rotation = c.rotation;
    std::vector<uint8_t> pac;
    std::string error;
    EXPECT_FALSE(pcd::writer::writeImagePac(upright, fields, pac, error)) << c.width << "x" << c.height;
    EXPECT_FALSE(error.empty());
  }
}

TEST(Ppm, ParsesOnlyCompleteEightBitP6) {
  // Each refused input has one thing wrong. The sixteen-bit one has its full 2 x 3 x 2 = 12 raster
  // bytes, built with an explicit length because they are NULs, so only its maximum value can be
  // the cause. The short raster has 5 of the 6 bytes it needs.
  static const struct {
    const char* label;
    std::string bytes;
    bool ok;
  } kCases[] = {
      {"two pixels with a comment", std::string("P6\n# made by hand\n2 1\n255\n") + "\x01\x02\x03\x04\x05\x06", true},
      {"plain-text P3", "P3\n2 1\n255\n1 2 3 4 5 6\n", false},
      {"sixteen-bit samples", std::string("P6 2 1 65535\n") + std::string(12, '\0'), false},
      {"raster cut short", "P6 2 1 255\n\x01\x02\x03\x04\x05", false},
      {"no white space before the raster", "P6 2 1 255", false},
      {"zero width", "P6 0 1 255\n", false},
      {"side too large", "P6 99999 1 255\n", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    pcd::writer::RgbImage image;
    std::string error;
    EXPECT_EQ(pcd::writer::parsePpm(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()), image, error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(image.width, 2u);
      EXPECT_EQ(image.height, 1u);
      EXPECT_EQ(image.rgb, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    }
  }
}

}  // namespace
