// One file converted through the platform's parts, here the fakes: the rows as the reader
// gives them in every format, in strips of any size; the header read only for the formats
// that carry metadata; a failure leaves no output.
#include <gtest/gtest.h>

#include "BmpFile.h"
#include "Console.h"
#include "Conversion.h"
#include "FakePlatform.h"
#include "Version.h"
#include "pcd/IccProfile.h"

namespace {

// What BmpWriter must write for the fake reader's picture of width x height.
std::vector<uint8_t> expectedBmp(uint32_t width, uint32_t height) {
  // The headers as the format has them, little-endian: a 54-byte file and info header, then
  // the rows bottom row first, each padded to 4 bytes.
  const uint32_t stride = (width * 3 + 3) / 4 * 4;
  std::vector<uint8_t> file{'B', 'M'};
  // Appends the low `size` bytes of the value, least significant first: put(54, 4) adds 54, 0, 0,
  // 0.
  const auto put = [&file](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) file.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  // The size of the whole file: for 5 x 7 pixels the stride is 16, so 54 + 16 * 7 = 166.
  put(54 + stride * height, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(width, 4);
  put(height, 4);
  put(1, 2);
  put(24, 2);
  // Compression, image size, the two resolutions and the two palette counts, all zero; they bring
  // the info header to its 40 bytes.
  for (int field = 0; field < 6; ++field) put(0, 4);
  // The fake's row 0 is the bottom row, so counting up gives the order a BMP file has.
  for (uint32_t row = 0; row < height; ++row) {
    const size_t start = file.size();
    for (uint32_t column = 0; column < width; ++column) {
      for (int channel = 0; channel < 3; ++channel)
        file.push_back(static_cast<uint8_t>(FakeReader::sample(row, column, channel, pcd::Depth::Bytes)));
    }
    // Pads with zeros, measured from the row's own start because the 54 bytes of headers are no
    // multiple of 4. At width 5, 15 bytes of pixels get one more.
    file.resize(start + stride, 0);
  }
  return file;
}

// What the fake encoders write: the rows top row first, each pixel's red first.
std::vector<uint8_t> expectedEncoding(const std::string& heading, uint32_t width, uint32_t height, pcd::Depth depth,
                                      const std::string& ending) {
  std::vector<uint8_t> file(heading.begin(), heading.end());
  // Counts down from the top row, height - 1, to 0. The test comes before the decrement because an
  // unsigned row is never below zero, so `row >= 0` would not end the loop.
  for (uint32_t row = height; row-- > 0;) {
    for (uint32_t column = 0; column < width; ++column) {
      // Channels are numbered in the BMP order, blue 0 to red 2, so red first means counting down.
      for (int channel = 2; channel >= 0; --channel) {
        const uint16_t value = FakeReader::sample(row, column, channel, depth);
        file.push_back(static_cast<uint8_t>(value));
        // A 16-bit sample goes low byte first.
        if (depth == pcd::Depth::Words) file.push_back(static_cast<uint8_t>(value >> 8));
      }
    }
  }
  file.insert(file.end(), ending.begin(), ending.end());
  return file;
}

// GoogleTest builds a new fixture for each test, but within one test the settings, the fake files
// and the reader's counts carry over from one convert() to the next.
class Converting : public ::testing::Test {
 protected:
  // The output folder has to be there beforehand: an output in a folder that isn't fails with "no
  // such folder".
  Converting() { fake.files.addFolder("out"); }

  // "" or the failure; warned as the conversion says.
  std::string convert(const Job& job) {
    // A new source for each call, since a test may change the depth in between.
    image = fake.reader.newImageSource(settings.depth);
    Console console(fake.process.out(), fake.process.err(), false, false, 1);
    Conversion conversion(fake.files, fake.encoders, *image, settings, console, interrupts);
    return conversion.convert(job, 0, warned);
  }

  FakePlatform fake;
  ConversionSettings settings;
  Interrupts interrupts{[] {}};
  // Declared after the fake platform whose reader makes it, so it is destroyed first.
  std::unique_ptr<ImageSource> image;
  bool warned = false;
};

TEST_F(Converting, BmpHoldsTheRowsInStripsOfAnySize) {
  FakePicture picture;
  picture.width = 5;  // rows padded to 16 bytes
  picture.height = 7;
  fake.reader.add("a.pcd", picture);
  // Seven rows as seven strips, as 3 + 3 + 1, as exactly one strip, and as one strip larger than
  // the picture: the file must be the same each time.
  for (const uint32_t strip : {1u, 3u, 7u, 100u}) {
    settings.stripRows = strip;
    // Every round writes the same name, which exists from the second round on.
    settings.replace = true;
    ASSERT_EQ(convert({"a.pcd", "out/a.bmp", OutputFormat::Bmp, {}}), "") << strip;
    EXPECT_EQ(fake.files.bytes("out/a.bmp"), expectedBmp(5, 7)) << strip;
  }
  EXPECT_EQ(fake.reader.headersAsked, 0) << "a BMP file carries no metadata: no header read";
  EXPECT_EQ(fake.files.openOutputs(), 0u);
}

TEST_F(Converting, EncodersGetTheRowsTheJpegChoicesTheHeadersMetadataAndTheSpace) {
  FakePicture picture;
  picture.header.isImagePac = true;
  picture.header.info.created = 1234;
  fake.reader.add("a.pcd", picture);
  settings.quality = 60;
  settings.stripRows = 2;
  settings.space = outputSpace({});
  ASSERT_EQ(convert({"a.pcd", "out/a.jpg", OutputFormat::Jpeg, {}}), "");
  // The ending follows the raw pixel bytes, so it starts with a line break of its own.
  const std::string software = "\npcd2bmp " + std::string(kProgramVersion) + " created 1234";
  EXPECT_EQ(fake.files.bytes("out/a.jpg"),
            expectedEncoding("JPEG quality 60 chroma 4:4:4 6 x 5\n", 6, 5, pcd::Depth::Bytes,
                             software + " sRGB sRGB (IEC 61966-2-1) 6 x 5\n"));
  EXPECT_EQ(fake.reader.headersAsked, 1) << "the header, once";

  // Only the depth, space and subsampling change here; the quality of 60 stays set and so shows in
  // the PNG heading too.
  settings.depth = pcd::Depth::Words;
  settings.space = outputSpace({pcd::ColourSpace::AdobeRgb, pcd::White::D65, 0});
  settings.subsampling = Subsampling::Quarter;
  ASSERT_EQ(convert({"a.pcd", "out/a.png", OutputFormat::Png, {}}), "");
  EXPECT_EQ(fake.files.bytes("out/a.png"),
            expectedEncoding("PNG quality 60 chroma 4:2:0 6 x 5\n", 6, 5, pcd::Depth::Words,
                             software + " uncalibrated Adobe RGB (1998) 6 x 5\n"));
}

TEST_F(Converting, TiffByThePortableWriter) {
  fake.reader.add("a.pcd", FakePicture{});
  ASSERT_EQ(convert({"a.pcd", "out/a.tif", OutputFormat::Tiff, {}}), "");
  const std::vector<uint8_t> tiff = fake.files.bytes("out/a.tif");
  // Stops the test before the iterators below could run past a short file.
  ASSERT_GE(tiff.size(), 8u);
  // The mark of a little-endian TIFF: "II", then 42 (the '*') in two bytes. The length is given
  // because the text holds a zero byte.
  EXPECT_EQ(std::string(tiff.begin(), tiff.begin() + 4), std::string("II*\0", 4));
  EXPECT_EQ(fake.reader.headersAsked, 1);
}

TEST_F(Converting, FailuresLeaveNoOutput) {
  FakePicture unreadable;
  unreadable.readFailure = "Error reading from file. (damaged)";
  fake.reader.add("unreadable.pcd", unreadable);
  FakePicture warned;
  warned.warning = "16base is damaged";
  fake.reader.add("warned.pcd", warned);
  FakePicture huge;
  huge.width = 40000;
  fake.reader.add("huge.pcd", huge);
  // Makes the warning of warned.pcd a failure; the warning itself is still printed.
  settings.strict = true;
  const std::pair<Job, std::string> cases[] = {
      {{"missing.pcd", "out/m.bmp", OutputFormat::Bmp, {}}, "Cannot open file. (no such file)"},
      {{"unreadable.pcd", "out/u.png", OutputFormat::Png, {}}, "Error reading from file. (damaged)"},
      {{"warned.pcd", "out/w.bmp", OutputFormat::Bmp, {}}, "not written: --strict refuses a file with a warning"},
      {{"huge.pcd", "out/h.bmp", OutputFormat::Bmp, {}},
       "an image of 40000 x 5 pixels: the program takes 1 to 32767 each way"},
      {{"warned.pcd", "gone/w.bmp", OutputFormat::Bmp, {}}, "no such folder"},
  };
  for (const auto& [job, reason] : cases) EXPECT_EQ(convert(job), reason) << job.input;
  // Printed once, though two cases read warned.pcd: the one with no folder fails before its
  // warning is shown.
  EXPECT_EQ(fake.process.errText().text(), "pcd2bmp: warned.pcd: warning: 16base is damaged\n");
  // Only the three inputs remain, so no case left an output, not even a partial one.
  EXPECT_EQ(fake.files.filePaths(), (std::vector<std::string>{"huge.pcd", "unreadable.pcd", "warned.pcd"}));
  EXPECT_EQ(fake.files.openOutputs(), 0u);

  // Comes last, as the fixture's later conversions would be interrupted too. The reason is then
  // "interrupted", not the refusal by --strict that the same file got above.
  interrupts.interrupt();
  EXPECT_EQ(convert({"warned.pcd", "out/w.bmp", OutputFormat::Bmp, {}}), "interrupted");
  EXPECT_FALSE(fake.files.exists("out/w.bmp"));
}

TEST(ScanMetadata, FromTheHeaderAndTheSpace) {
  PacHeader header;
  header.isImagePac = true;
  header.info.created = 99;
  // Five characters for four letters: the terminating zero is copied too.
  std::copy_n("ACME", 5, header.info.scannerVendor);
  std::copy_n("FS1", 4, header.info.scannerProduct);
  const ScanMetadata scan = scanMetadata(header, outputSpace({}));
  EXPECT_EQ(scan.created, 99u);
  EXPECT_EQ(scan.make, "ACME");
  EXPECT_EQ(scan.model, "FS1");
  EXPECT_EQ(scan.software, "pcd2bmp " + std::string(kProgramVersion));
  EXPECT_TRUE(scan.space.sRGB);
  EXPECT_EQ(scan.space.description, "sRGB (IEC 61966-2-1)");
  EXPECT_FALSE(scan.space.profile.empty()) << "TIFF and JPEG carry sRGB's profile too";
  PacHeader overview;
  overview.isOverview = true;
  EXPECT_EQ(scanMetadata(overview, scan.space).created, 0u) << "an overview has no time";
}

// Standard sRGB alone is EXIF's sRGB: another white or space, whatever the rendering, is not.
TEST(ScanMetadata, TheSpaceNamedByTheColourSettings) {
  struct Case {
    pcd::OutputColour colour;
    bool sRGB;
    const char* description;
  };
  using pcd::ColourSpace;
  using pcd::White;
  const Case cases[] = {
      {{ColourSpace::Srgb, White::D65, -1}, true, "sRGB (IEC 61966-2-1)"},
      {{ColourSpace::Srgb, White::D50, 0}, false, "sRGB adapted to D50 (Bradford)"},
      {{ColourSpace::AdobeRgb, White::D65, 0}, false, "Adobe RGB (1998)"},
      {{ColourSpace::ProPhoto, White::D65, 0}, false, "ProPhoto RGB adapted to D65 (Bradford)"},
  };
  for (const Case& c : cases) {
    const OutputSpace space = outputSpace(c.colour);
    EXPECT_EQ(space.sRGB, c.sRGB) << c.description;
    EXPECT_EQ(space.description, c.description);
    // The profile depends on the space and white alone; the third colour setting has no part in
    // it.
    EXPECT_EQ(space.profile, pcd::icc::profileFor(c.colour.space, c.colour.white)) << c.description;
  }
}

// The fraction is (rows before + strip rows * percent / 100) / height: 256 rows and half of 16
// make 264 of 512. A height of 0 gives 0 instead of a division by zero.
TEST(StripProgress, FileFractionCountsTheRowsBeforeTheStrip) {
  struct Case {
    int32_t rowsBefore, stripRows, percent, height;
    double expected;
  };
  const Case cases[] = {
      {0, 16, 0, 512, 0.0},
      {0, 16, 100, 512, 16.0 / 512},
      {256, 16, 50, 512, 264.0 / 512},
      {496, 16, 100, 512, 1.0},
      {504, 8, 100, 512, 1.0},        // a short last strip
      {0, 16, 150, 512, 16.0 / 512},  // percentages are clamped
      {32, 16, -5, 512, 32.0 / 512},
      {0, 16, 50, 0, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(fileFraction(c.rowsBefore, c.stripRows, c.percent, c.height), c.expected)
        << c.rowsBefore << " " << c.percent;
}

}  // namespace
