/*
 * Checks the lines that describePac makes from a pcd::PacInfo, and the level name that levelOfSize
 * gives to a width and height. The first test compares the whole list, so it fixes the lines'
 * order, labels and indentation as well as their values. The second runs through the codes of
 * single fields and picks its line by label with field, so that it does not depend on the rest of
 * the list. The last takes sizes alone, with no PacInfo.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PacDescription.h"

namespace {

// The line that starts with "  name: ", without that start.
std::string field(const std::vector<std::string>& lines, const std::string& name) {
  // The colon belongs to the match, so that a label which merely begins another one does not find
  // it. "class" turns "  class: 2 (large-format film)" into "2 (large-format film)".
  const std::string start = "  " + name + ": ";
  for (const std::string& line : lines)
    if (line.rfind(start, 0) == 0) return line.substr(start.size());
  // No expected text equals this, so a lost or renamed line fails its comparison and shows up by
  // this word.
  return "(missing)";
}

// Text fields that are not set here, such as the product type and the workstation make, are
// expected as "(none)": their lines stay in the list.
TEST(PacDescription, EveryFieldInWords) {
  pcd::PacInfo info;
  info.rotation = 1;
  info.highest = pcd::Highest::SixteenBase;
  info.compressionClass = 2;
  info.versionMajor = 6;
  info.versionMinor = 0;
  info.created = 1000000000;
  // The largest 32-bit count of seconds, expected in 2106: read as a signed number it would be -1,
  // a second before 1970.
  info.modified = 0xFFFFFFFF;
  info.medium = pcd::Medium::BlackWhiteReversal;
  std::strcpy(info.scannerVendor, "ACME");
  info.authoringRelease[0] = 7, info.authoringRelease[1] = 61;
  info.magnification[0] = 1;
  std::strcpy(info.firmwareVersion, "4.17");
  std::strcpy(info.scannerSerial, "436");
  // The two bytes are read by their hexadecimal digits: 0x05 and 0x20 give 5.20, where plain
  // numbers would give 5.32. The release above is plain numbers: 7 and 61 give 7.61.
  info.pixelSize[0] = 0x05, info.pixelSize[1] = 0x20;
  std::strcpy(info.photofinisher, "Lab");
  info.characterSet = 3;
  info.hasSceneBalance = true;
  info.sceneBalanceRevision[0] = 6, info.sceneBalanceRevision[1] = 7;
  // This one code stands behind three expected lines: the command itself, neutral balance true and
  // colour balance false.
  info.sceneBalanceCommand = 2;
  info.sceneBalanceFilm = 72;
  info.copyrightStatus = 1;
  std::strcpy(info.copyrightFile, "COPYRGHT.TXT");
  const std::vector<std::string> lines = describePac(info, "4base");
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "  orientation: 1 (shown turned 90 degrees counter-clockwise)",
                       "  levels stored: base16, base4, base, 4base, 16base",
                       "  level presented: 4base",
                       "  class: 2 (large-format film)",
                       "  medium: 5 (black-and-white reversal)",
                       "  created: 2001-09-09T01:46:40Z",
                       "  modified: 2106-02-07T06:28:15Z",
                       "  product type: (none)",
                       "  scanner vendor: ACME",
                       "  scanner product: (none)",
                       "  format version: 6.0",
                       "  authoring software release: 7.61",
                       "  image magnification: 1.0",
                       "  scanner firmware version: 4.17",
                       "  scanner firmware date: (none)",
                       "  scanner serial number: 436",
                       "  scanner pixel size (micrometres): 5.20",
                       "  workstation make: (none)",
                       "  character set code: 3",
                       "  photofinisher: Lab",
                       "  scene balance recorded: true",
                       "  scene balance revision: 6.7",
                       "  scene balance command: 2",
                       "  neutral balance applied: true",
                       "  colour balance applied: false",
                       "  scene balance film code: 72",
                       "  copyright status code: 1",
                       "  copyright file: COPYRGHT.TXT",
                   }));
}

TEST(PacDescription, CodesOfEachField) {
  const char* const rotations[] = {"0 (upright as stored)", "1 (shown turned 90 degrees counter-clockwise)",
                                   "2 (shown turned 180 degrees)", "3 (shown turned 90 degrees clockwise)"};
  const char* const levels[] = {"base16, base4, base", "base16, base4, base, 4base",
                                "base16, base4, base, 4base, 16base",
                                "base16, base4, base, and higher ones by a code that has no meaning (3)"};
  const char* const classes[] = {"1 (35 mm film and photographic prints)", "2 (large-format film)",
                                 "3 (text and graphics, high resolution)",
                                 "4 (text and graphics, high dynamic range)"};
  // Rotation and highest level count from 0 but classes from 1, hence code + 1. Code 3 as highest
  // level has no meaning, and its line must say so and keep the number.
  for (uint8_t code = 0; code < 4; ++code) {
    pcd::PacInfo info;
    info.rotation = code;
    info.highest = static_cast<pcd::Highest>(code);
    info.compressionClass = static_cast<uint8_t>(code + 1);
    const std::vector<std::string> lines = describePac(info, "base");
    EXPECT_EQ(field(lines, "orientation"), rotations[code]);
    EXPECT_EQ(field(lines, "levels stored"), levels[code]);
    EXPECT_EQ(field(lines, "class"), classes[code]);
  }
  // Codes without a name, 9 and 255, keep their number beside "unknown".
  const struct {
    uint8_t code;
    const char* text;
  } media[] = {{0, "0 (colour negative)"}, {4, "4 (black-and-white negative)"}, {7, "7 (internegative)"},
               {8, "8 (synthetic)"},       {9, "9 (unknown)"},                  {255, "255 (unknown)"}};
  for (const auto& m : media) {
    pcd::PacInfo info;
    info.medium = static_cast<pcd::Medium>(m.code);
    EXPECT_EQ(field(describePac(info, "base"), "medium"), m.text);
  }
}

TEST(PacDescription, LevelSizes) {
  // Both sides have to fit one level, either way up: 768 x 768 is unknown although 768 is a side
  // of base.
  const struct {
    int32_t width, height;
    const char* level;
  } sizes[] = {{192, 128, "base16"}, {256, 384, "base4"}, {768, 512, "base"},  {512, 768, "base"},
               {1536, 1024, "4base"}, {2048, 3072, "16base"}, {768, 768, "unknown"}, {0, 0, "unknown"}};
  for (const auto& s : sizes) EXPECT_EQ(levelOfSize(s.width, s.height), s.level) << s.width << " x " << s.height;
}

}  // namespace
