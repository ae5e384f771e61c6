#include "ScanFacts.h"

#include <cstdio>
#include <iterator>

#include "UtcTime.h"
#include "pcd/Level.h"

namespace {

using Kind = ScanFact::Kind;

// Each byte is a plain binary number here, unlike in bcd: the bytes 1 and 16 give "1.16". The
// result stays a Text, since as a number 1.10 would equal 1.1.
std::string pair(const uint8_t (&field)[2]) { return std::to_string(field[0]) + "." + std::to_string(field[1]); }

// Four BCD digits, two before the point: 0x11 0x48 is 11.48, 0x05 0x20 is 5.20. Digits
// that are no decimal ones leave it a text, as read ("ff.ff").
ScanFact bcd(const char* key, const char* label, const uint8_t (&field)[2]) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x.%02x", field[0], field[1]);
  for (const uint8_t byte : field) {
    // A hex digit above 9 in either half of a byte means the field is not BCD, and its text would
    // be no valid JSON number.
    if ((byte >> 4) > 9 || (byte & 15) > 9) return {key, label, text};
  }
  // JSON allows no leading zero, so one is skipped: "05.20" becomes "5.20", while "00.50" keeps
  // the zero before its point as "0.50".
  return {key, label, text + (text[0] == '0' ? 1 : 0), Kind::Number};
}

// The highest level stored, as pcd2bmp names levels.
const char* highestLevel(pcd::Highest highest) {
  switch (highest) {
    case pcd::Highest::SixteenBase: return pcd::levelName(pcd::Level::SixteenBase);
    case pcd::Highest::FourBase: return pcd::levelName(pcd::Level::FourBase);
    case pcd::Highest::Base: return pcd::levelName(pcd::Level::Base);
    default: return "unknown";
  }
}

}  // namespace

std::vector<ScanFact> scanFacts(const pcd::PacInfo& info) {
  std::vector<ScanFact> facts = {
      {"format_version", "format version", std::to_string(info.versionMajor) + "." + std::to_string(info.versionMinor)},
      {"authoring_release", "authoring software release", pair(info.authoringRelease)},
      {"magnification", "image magnification", pair(info.magnification)},
      {"orientation", "orientation code", std::to_string(info.rotation), Kind::Number},
      {"highest_level", "highest level stored", highestLevel(info.highest)},
      {"compression_class", "compression class", std::to_string(info.compressionClass), Kind::Number},
      {"medium", "medium code", std::to_string(static_cast<unsigned>(info.medium)), Kind::Number},
      {"created", "scanned", isoTime(info.created)},
      {"modified", "modified", isoTime(info.modified)},
      {"product_type", "product type", info.productType},
      {"scanner_vendor", "scanner vendor", info.scannerVendor},
      {"scanner_product", "scanner product", info.scannerProduct},
      {"scanner_firmware_version", "scanner firmware version", info.firmwareVersion},
      {"scanner_firmware_date", "scanner firmware date", info.firmwareDate},
      {"scanner_serial", "scanner serial number", info.scannerSerial},
      bcd("scanner_pixel_size", "scanner pixel size (micrometres)", info.pixelSize),
      {"workstation_make", "workstation make", info.workstationMake},
      {"character_set", "character set code", std::to_string(info.characterSet), Kind::Number},
      {"photofinisher", "photofinisher", info.photofinisher},
      {"scene_balance", "scene balance recorded", info.hasSceneBalance ? "true" : "false", Kind::Truth},
  };
  if (info.hasSceneBalance) {
    const uint8_t command = info.sceneBalanceCommand;
    // Only commands 0 to 3 can be split into the two truths below: 0 means both balances, 1
    // neither, 2 neutral alone, 3 colour alone. For a higher command both facts are left out,
    // rather than given as false, and the bare code still appears.
    const bool known = command <= 3;
    facts.push_back({"scene_balance_revision", "scene balance revision", pair(info.sceneBalanceRevision)});
    facts.push_back({"scene_balance_command", "scene balance command", std::to_string(command), Kind::Number});
    if (known) {
      facts.push_back({"neutral_balance_applied", "neutral balance applied", command == 0 || command == 2 ? "true" : "false",
                       Kind::Truth});
      facts.push_back({"colour_balance_applied", "colour balance applied", command == 0 || command == 3 ? "true" : "false",
                       Kind::Truth});
    }
    facts.push_back({"scene_balance_film", "scene balance film code", std::to_string(info.sceneBalanceFilm), Kind::Number});
  }
  facts.push_back({"copyright_status", "copyright status code", std::to_string(info.copyrightStatus), Kind::Number});
  if (info.copyrightStatus == 1) facts.push_back({"copyright_file", "copyright file", info.copyrightFile});
  return facts;
}
