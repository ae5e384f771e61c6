// The IPI of a real scan, the level names of our setting, and the error texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "FileSource.h"
#include "pcd/Image.h"

namespace {

using pcd::Error;
using pcd::Level;

// Days from 1970-01-01 to a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day falls at the very end of its year and the month
  // formula below needs no leap case. January and February belong to the year before.
  y -= m <= 2;
  // Division truncates towards zero, so a negative year is first moved down by 399 to round
  // towards the earlier era: year -1 gives era -1 and year 399 of it.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // With March as month 0, (153 * month + 2) / 5 is the number of days before the month: June is
  // month 3 and gives 461 / 5 = 92, the 31 + 30 + 31 days of March to May.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  // For 2001-06-27: 5 * 146097 + 483 - 719468 = 11500.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

TEST(RealHeader, ParsesItsIpiThenRefusesTheMissingPixels) {
  pcd::test::FileSource source;
  ASSERT_TRUE(source.open(PCD_REAL_HEADER_SAMPLE));
  pcd::PacInfo info;
  ASSERT_EQ(pcd::readInfo(source, info), Error::Ok);

  EXPECT_EQ(info.attribute, 0x09);
  EXPECT_EQ(info.rotation, 1);  // portrait: a quarter turn counter-clockwise
  EXPECT_EQ(info.highest, pcd::Highest::SixteenBase);
  EXPECT_EQ(info.compressionClass, 1);
  EXPECT_EQ(info.versionMajor, 0);
  EXPECT_EQ(info.versionMinor, 6);
  // Only the day is pinned, as the half-open range of its 86400 seconds; any time of day passes.
  const int64_t day = daysFromCivil(2001, 6, 27) * 86400;
  EXPECT_GE(info.created, day);
  EXPECT_LT(info.created, day + 86400);
  EXPECT_EQ(info.modified, info.created);
  EXPECT_EQ(info.medium, pcd::Medium::ColourNegative);
  EXPECT_EQ(info.fourBaseEnd, 739);
  EXPECT_EQ(info.sixteenBaseEnd, 1949);
  EXPECT_EQ(info.interleave, 1);
  EXPECT_STREQ(info.productType, "080/11 SPD 0100");
  // The vendor's name, five capitals, stays unnamed here; the inner spaces are kept.
  const std::string vendor = info.scannerVendor;
  // The size must hold before the next two checks, which step five characters in and would leave a
  // shorter string.
  ASSERT_EQ(vendor.size(), 15u);
  EXPECT_TRUE(std::all_of(vendor.begin(), vendor.begin() + 5, [](char c) { return c >= 'A' && c <= 'Z'; }));
  EXPECT_EQ(vendor.substr(5), "     /4220");
  EXPECT_STREQ(info.scannerProduct, "FilmScanner 2000");
  // The scan's facts, each as an outside reader of the header shows it.
  EXPECT_EQ(info.authoringRelease[0], 7);
  EXPECT_EQ(info.authoringRelease[1], 61);
  EXPECT_EQ(info.magnification[0], 1);
  EXPECT_EQ(info.magnification[1], 0);
  EXPECT_STREQ(info.firmwareVersion, "4.17");
  EXPECT_STREQ(info.firmwareDate, "");
  EXPECT_STREQ(info.scannerSerial, "436");
  // Each hex digit is a decimal digit: 0x11 and 0x48 read as 11 and 48, not 17 and 72.
  EXPECT_EQ(info.pixelSize[0], 0x11);  // 11.48 micrometres
  EXPECT_EQ(info.pixelSize[1], 0x48);
  EXPECT_STREQ(info.workstationMake, "Scanner Works");
  EXPECT_EQ(info.characterSet, 3);
  EXPECT_STREQ(info.photofinisher, "Photo Lab, 000-000-000000");
  EXPECT_TRUE(info.hasSceneBalance);
  EXPECT_EQ(info.sceneBalanceRevision[0], 6);
  EXPECT_EQ(info.sceneBalanceRevision[1], 7);
  EXPECT_EQ(info.sceneBalanceCommand, 0);
  EXPECT_EQ(info.sceneBalanceFilm, 72);
  EXPECT_EQ(info.copyrightStatus, 255);
  EXPECT_STREQ(info.copyrightFile, "");

  for (const Level level : {Level::BaseOver16, Level::BaseOver4, Level::Base}) {
    pcd::Image image;
    EXPECT_EQ(image.open(source, level), Error::Truncated);
  }
}

// A name must match as a whole in any letter case: a cut one, a longer one and null are all
// refused. The level in a refused row is filler that no check reads.
TEST(LevelNames, ParseOnlyTheSettingValues) {
  static const struct {
    const char* text;
    bool ok;
    Level level;
  } kCases[] = {
      {"base", true, Level::Base},     {"base4", true, Level::BaseOver4}, {"base16", true, Level::BaseOver16},
      {"BASE16", true, Level::BaseOver16}, {"Base4", true, Level::BaseOver4}, {"", false, Level::Base},
      {"base8", false, Level::Base},   {"base 4", false, Level::Base}, {"base44", false, Level::Base},
      {"bas", false, Level::Base},     {"4Base", true, Level::FourBase}, {nullptr, false, Level::Base},
      {"16BASE", true, Level::SixteenBase}, {"MAX", true, Level::SixteenBase}, {"64base", false, Level::Base},
      {"base64", false, Level::Base}, {"maximum", false, Level::Base},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    // A sentinel that no row expects shows whether a failed parse touched the level.
    Level level = static_cast<Level>(0x7F);
    EXPECT_EQ(pcd::parseLevel(c.text, level), c.ok);
    if (c.ok) EXPECT_EQ(level, c.level);
    else EXPECT_EQ(level, static_cast<Level>(0x7F));
  }
}

TEST(ErrorTexts, OneDistinctTextPerCode) {
  std::set<std::string> texts;
  // The loop ends at this code, so it must stay the highest one: a code placed after it would go
  // untested.
  const Error last = Error::EmptyOverview;
  for (int code = 0; code <= static_cast<int>(last); ++code) {
    const std::string text = pcd::errorText(static_cast<Error>(code));
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(texts.insert(text).second) << "repeated: " << text;
  }
  // A value beyond the last code must still give a text, and one that no real error shares.
  EXPECT_EQ(texts.count(pcd::errorText(static_cast<Error>(200))), 0u);
}

}  // namespace
