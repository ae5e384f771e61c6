// PCDLIB_HIGHLIGHTS, PCDLIB_COLOUR, PCDLIB_WHITE, PCDLIB_EXPOSURE and the 16-bit read
// (ordinal 102): the rendering and colour each value chooses, at both depths, the refusal of
// a value a setting does not know, and the read's rectangle, handle, progress and thread
// rules.
#include <gtest/gtest.h>

#include <thread>

#include "LibraryFixture.h"
#include "ReadWords.h"
#include "pcd/Error.h"

namespace {

// Checks that the library's environment settings reach the pixels it returns, by reading pacs
// through its exported calls and comparing the bytes with the decoder core's own rows. A setting
// is put in the environment before the open, which is where a bad value is refused. The fixture
// adds the 16-bit read to the base fixture's calls and removes its four variables afterwards, so
// that none leaks into the next test. The later tests pin the 16-bit read's clipping, refusals,
// progress reports and use from several threads.
constexpr int16_t kWidth = 768, kHeight = 512;
// One full line of 16-bit pixels, three words each: 768 * 6 = 4608 bytes.
constexpr size_t kWordLine = kWidth * 6;

class HighlightsTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    // Needs the library the base SetUp provides, so it comes second. A failed lookup is fatal,
    // which skips the test body and keeps it from calling through a null readWords.
    ASSERT_TRUE(bindOrdinal(library(), kReadWordsOrdinal, readWords));
  }
  void TearDown() override {
    // A null value deletes the variable from the environment the whole process shares. This also
    // runs after a test that stopped at a failed ASSERT.
    for (const char* setting : {"PCDLIB_HIGHLIGHTS", "PCDLIB_COLOUR", "PCDLIB_WHITE", "PCDLIB_EXPOSURE"})
      SetEnvironmentVariableA(setting, nullptr);
    LibraryTest::TearDown();
  }

  // One read of the whole image at the depth.
  std::vector<uint8_t> readAll(PcdImageHandle image, pcd::Depth depth, int16_t width, int16_t height) {
    const size_t line = size_t(width) * pcd::pixelBytes(depth);
    std::vector<uint8_t> rows(line * height);
    // PcdRect goes top, left, bottom, right, with the bottom exclusive and the right inclusive:
    // 768 by 512 becomes {0, 0, 512, 767}.
    const PcdRect all{0, 0, height, static_cast<int16_t>(width - 1)};
    const auto read = depth == pcd::Depth::Bytes ? pcdlib.read : readWords;
    EXPECT_EQ(read(image, &all, rows.data(), static_cast<uint32_t>(line)), 0);
    return rows;
  }

  PcdLibReadWordsFunction readWords = nullptr;
};

// The portrait reference pac, turned, which has highlights above reference white, at Base
// and at 16Base: each setting's rows at both depths are the core's in that rendering.
TEST_F(HighlightsTest, TheSettingChoosesTheRenderingAtBothDepths) {
  const std::string portrait = referencePac("portrait-16base.pcd");
  // Unset and empty both mean keep, and the names match in any letter case.
  const struct {
    const char* setting;
    pcd::Rendering rendering;
  } settings[] = {{nullptr, pcd::Rendering::Keep},
                  {"", pcd::Rendering::Keep},
                  {"keep", pcd::Rendering::Keep},
                  {"CLIP", pcd::Rendering::Clip},
                  {"Full", pcd::Rendering::Full}};
  for (const auto& s : settings) {
    SCOPED_TRACE(s.setting ? s.setting : "unset");
    SetEnvironmentVariableA("PCDLIB_HIGHLIGHTS", s.setting);
    for (const pcd::Level level : {pcd::Level::Base, pcd::Level::SixteenBase}) {
      SetEnvironmentVariableA("PCDLIB_RESOLUTION", pcd::levelName(level));
      // Upright, this pac is taller than wide: 512 by 768 at Base, and four times that each way at
      // 16Base.
      const int16_t width = level == pcd::Level::Base ? 512 : 2048, height = level == pcd::Level::Base ? 768 : 3072;
      const PcdImageHandle image = openOk(portrait);
      for (const pcd::Depth depth : {pcd::Depth::Bytes, pcd::Depth::Words}) {
        const size_t line = size_t(width) * pcd::pixelBytes(depth);
        EXPECT_EQ(readAll(image, depth, width, height), coreRows(portrait, level, line, s.rendering, depth))
            << pcd::levelName(level) << ", " << pcd::pixelBytes(depth) << " bytes a pixel";
      }
      pcdlib.close(image);
    }
  }
}

// The space, white and exposure of both depths' rows, as the core gives them for the same
// settings; a toolkit that sets them gets these rows, untagged.
TEST_F(HighlightsTest, TheColourSettingsChooseTheSpaceAtBothDepths) {
  const std::string portrait = referencePac("portrait-16base.pcd");
  // Empty or unset falls back to sRGB, D65 and no exposure change, each setting on its own: the
  // second row leaves just the white at its default. A leading plus sign is accepted.
  const struct {
    const char *colour, *white, *exposure;
    pcd::OutputColour expected;
  } settings[] = {{"prophoto", "d50", "", {pcd::ColourSpace::ProPhoto, pcd::White::D50, 0}},
                  {"Adobe-RGB", nullptr, "-1.5", {pcd::ColourSpace::AdobeRgb, pcd::White::D65, -1.5}},
                  {"", "D50", "+1", {pcd::ColourSpace::Srgb, pcd::White::D50, 1}},
                  {"linear", "", "0", {pcd::ColourSpace::Linear, pcd::White::D65, 0}}};
  for (const auto& s : settings) {
    // Of the three, just the white can be null in the table, and adding a null pointer to a string
    // is undefined, hence the one guard.
    SCOPED_TRACE(std::string(s.colour) + " " + (s.white ? s.white : "unset") + " " + s.exposure);
    SetEnvironmentVariableA("PCDLIB_COLOUR", s.colour);
    SetEnvironmentVariableA("PCDLIB_WHITE", s.white);
    SetEnvironmentVariableA("PCDLIB_EXPOSURE", s.exposure);
    SetEnvironmentVariableA("PCDLIB_RESOLUTION", "base");
    const PcdImageHandle image = openOk(portrait);
    for (const pcd::Depth depth : {pcd::Depth::Bytes, pcd::Depth::Words}) {
      const size_t line = size_t(512) * pcd::pixelBytes(depth);
      EXPECT_EQ(readAll(image, depth, 512, 768),
                coreRows(portrait, pcd::Level::Base, line, pcd::Rendering::Keep, depth, s.expected))
          << pcd::pixelBytes(depth) << " bytes a pixel";
    }
    pcdlib.close(image);
  }
  SetEnvironmentVariableA("PCDLIB_RESOLUTION", nullptr);
}

TEST_F(HighlightsTest, AnUnknownValueFailsTheOpenNamingTheValidOnes) {
  const std::string path = writePac("highlights.pcd", markerPicture(kWidth, kHeight), 0);
  const struct {
    // The exposure cases cover two different refusals: 4 is a plain number outside the range,
    // while 1e0 equals 1, well inside it, but is written with an exponent.
    const char *setting, *value, *reason;
  } cases[] = {
      {"PCDLIB_HIGHLIGHTS", "bright", "PCDLIB_HIGHLIGHTS is \"bright\": it must be one of keep, clip, full"},
      {"PCDLIB_COLOUR", "rec2020", "PCDLIB_COLOUR is \"rec2020\": it must be one of srgb, adobe-rgb, prophoto, linear"},
      {"PCDLIB_WHITE", "d55", "PCDLIB_WHITE is \"d55\": it must be one of d65, d50"},
      // A host may print the reason on a terminal: the value's control bytes come escaped.
      {"PCDLIB_WHITE", "\x1B[2J", "PCDLIB_WHITE is \"\\x1B[2J\": it must be one of d65, d50"},
      {"PCDLIB_EXPOSURE", "4", "PCDLIB_EXPOSURE is \"4\": it must be a number of EV from -3 to +3"},
      {"PCDLIB_EXPOSURE", "1e0", "PCDLIB_EXPOSURE is \"1e0\": it must be a number of EV from -3 to +3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    SetEnvironmentVariableA(c.setting, c.value);
    PcdImageHandle image = 0x5A5A5A5A;
    EXPECT_EQ(pcdlib.open(path.c_str(), &image), static_cast<PcdStatus>(pcd::Error::BadSetting));
    EXPECT_EQ(image, 0x5A5A5A5Au);
    EXPECT_EQ(lastReason(), c.reason);
    // Cleared before the next case, which would otherwise meet two bad settings and could be
    // refused for the wrong one.
    SetEnvironmentVariableA(c.setting, nullptr);
  }
}

// The same cases as the 24-bit read's rules, with 6 bytes a pixel: each writes exactly the
// clipped pixels of the whole read and nothing around them, or fails writing nothing.
TEST_F(HighlightsTest, WordsFollowTheRectangleRules) {
  const std::string path = writePac("words.pcd", markerPicture(kWidth, kHeight), 0);
  const PcdImageHandle image = openOk(path);
  const std::vector<uint8_t> whole = readAll(image, pcd::Depth::Words, kWidth, kHeight);
  const struct {
    const char* label;
    PcdRect rect;
    uint32_t lineBytes;
    pcd::Error error;
    // What should be written after clipping. For {500, 700, 600, 900} that is rows 500 to 511, 12
    // of them, and columns 700 to 767, 68 of them. A line of 100 * 6 + 5 bytes holds 100 whole
    // pixels, and its last 5 bytes stay untouched.
    uint32_t rows, columns;
  } cases[] = {
      {"inside", {10, 5, 20, 100}, 96 * 6, pcd::Error::Ok, 10, 96},
      {"past bottom and right: clipped", {500, 700, 600, 900}, 68 * 6, pcd::Error::Ok, 12, 68},
      {"line narrower than the rectangle", {0, 0, 3, kWidth - 1}, 100 * 6 + 5, pcd::Error::Ok, 3, 100},
      {"starts below the image", {kHeight, 0, kHeight + 1, 10}, kWordLine, pcd::Error::BadRect, 0, 0},
      {"negative left", {0, -1, 1, 10}, kWordLine, pcd::Error::BadRect, 0, 0},
      {"line too short for a pixel", {0, 0, 1, 10}, 5, pcd::Error::BadBuffer, 0, 0},
  };
  constexpr uint8_t kFill = 0xEE;
  constexpr size_t kGuard = 16;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The buffer has room for the rectangle before clipping: 100 lines in the clipped case, of
    // which the last 88 must keep the fill. A refused read gets one line, to show that it is not
    // written.
    const size_t lines = c.error == pcd::Error::Ok ? size_t(c.rect.bottom - c.rect.top) : 1;
    std::vector<uint8_t> buffer(kGuard + lines * c.lineBytes + kGuard, kFill), expected = buffer;
    for (uint32_t r = 0; r < c.rows; ++r) {
      // Row r starts (top + r) lines and left pixels into the whole image: for the inside case, r
      // = 0 starts at 10 * 4608 + 5 * 6 = 46110. Refused cases have no rows, so a negative left
      // never gets here.
      std::copy_n(whole.data() + (c.rect.top + r) * kWordLine + c.rect.left * 6, c.columns * 6,
                  expected.data() + kGuard + r * c.lineBytes);
    }
    EXPECT_EQ(readWords(image, &c.rect, buffer.data() + kGuard, c.lineBytes), static_cast<PcdStatus>(c.error));
    EXPECT_EQ(buffer, expected);
  }
  const PcdRect one{0, 0, 1, 0};
  EXPECT_EQ(readWords(image, &one, nullptr, kWordLine), static_cast<PcdStatus>(pcd::Error::BadBuffer));
  std::vector<uint8_t> pixel(6);
  EXPECT_EQ(readWords(image, nullptr, pixel.data(), kWordLine), static_cast<PcdStatus>(pcd::Error::BadRect));
  pcdlib.close(image);

  std::vector<uint8_t> untouched(kWordLine, 0xA5);
  // The handle closed just above must be refused like zero and a made-up number.
  for (const PcdImageHandle bad : {PcdImageHandle{0}, PcdImageHandle{0xDEADBEEF}, image}) {
    EXPECT_EQ(readWords(bad, &one, untouched.data(), kWordLine), static_cast<PcdStatus>(pcd::Error::BadHandle));
  }
  EXPECT_EQ(untouched, std::vector<uint8_t>(kWordLine, 0xA5));
}

int32_t __cdecl countingRelay(int32_t done, int32_t total, uint32_t value) {
  // The registered value is the address of the test's vector, which works because pointers here
  // fit in 32 bits.
  auto* reports = reinterpret_cast<std::vector<std::pair<int32_t, int32_t>>*>(value);
  reports->emplace_back(done, total);
  return 0;
}

// The relay hears of a 16-bit read from 0 to its rows; threads reading strips of one shared
// image and of their own get the one thread's rows.
TEST_F(HighlightsTest, WordsReportProgressAndReadOnSeveralThreads) {
  const std::string path = writePac("word-threads.pcd", markerPicture(kWidth, kHeight), 0);
  const std::vector<uint8_t> expected = coreRows(path, pcd::Level::Base, kWordLine, pcd::Rendering::Keep, pcd::Depth::Words);
  const PcdImageHandle shared = openOk(path);
  std::vector<std::pair<int32_t, int32_t>> reports;
  ASSERT_EQ(pcdlib.progress(shared, countingRelay, reinterpret_cast<uintptr_t>(&reports)), 0);
  EXPECT_EQ(readAll(shared, pcd::Depth::Words, kWidth, kHeight), expected);
  ASSERT_GE(reports.size(), 2u);
  EXPECT_EQ(reports.front(), std::make_pair(0, int32_t{kHeight}));
  EXPECT_EQ(reports.back(), std::make_pair(int32_t{kHeight}, int32_t{kHeight}));
  // Unregistered before the threads start: two of them read the shared image and could otherwise
  // append to the one unguarded vector at the same time.
  ASSERT_EQ(pcdlib.progress(shared, nullptr, 0), 0);

  std::vector<std::vector<uint8_t>> results(4, std::vector<uint8_t>(kWordLine * kHeight));
  std::vector<std::thread> threads;
  for (size_t t = 0; t < results.size(); ++t)
    threads.emplace_back([&, t] {
      // Odd threads use the shared handle, even ones open their own. t is captured by value
      // because the loop changes it while threads run.
      const PcdImageHandle image = t % 2 ? shared : openOk(path);
      for (int16_t top = 0; top < kHeight; top += 16) {
        const PcdRect rect{top, 0, static_cast<int16_t>(top + 16), kWidth - 1};
        EXPECT_EQ(readWords(image, &rect, results[t].data() + top * kWordLine, kWordLine), 0);
      }
      if (image != shared) pcdlib.close(image);
    });
  for (std::thread& thread : threads) thread.join();
  for (const std::vector<uint8_t>& rows : results) EXPECT_EQ(rows, expected);
  pcdlib.close(shared);
}

}  // namespace
