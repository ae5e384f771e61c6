// What the Image Pac Information sector tells about a picture, and how to read it without
// touching pixel data.
#pragma once

#include <cstdint>

#include "pcd/ByteSource.h"
#include "pcd/Error.h"

namespace pcd {

enum class Medium : uint8_t {
  ColourNegative = 0,
  ColourReversal = 1,
  ColourHardCopy = 2,
  ThermalHardCopy = 3,
  BlackWhiteNegative = 4,
  BlackWhiteReversal = 5,
  BlackWhiteHardCopy = 6,
  Internegative = 7,
  Synthetic = 8,  // files may hold other values; they are kept as read
};

// Highest resolution the attribute byte says the pac stores; no source defines Unknown.
enum class Highest : uint8_t { Base = 0, FourBase = 1, SixteenBase = 2, Unknown = 3 };

// The Image Pac Information (IPI) of sector 1, parsed.
struct PacInfo {
  uint8_t attribute = 0;        // raw byte, bits 4 and 7 have no known meaning
  uint8_t rotation = 0;         // 0 upright as stored, 1 turn 90° counter-clockwise, 2 180°, 3 90° clockwise
  Highest highest = Highest::Base;
  uint8_t compressionClass = 1;  // 1..4
  uint8_t versionMajor = 0;     // real files hold 0.6, some tool-written ones 6.0
  uint8_t versionMinor = 0;
  uint32_t created = 0;   // seconds since 1970-01-01 UTC
  uint32_t modified = 0;
  Medium medium = Medium::ColourNegative;
  uint16_t fourBaseEnd = 0;     // first sector after the 4Base rows (V), as the IPI says
  uint16_t sixteenBaseEnd = 0;  // first sector after the 16Base rows
  uint8_t interleave = 0;       // 1 when no audio is interleaved
  // NUL-terminated, trailing padding removed, bytes outside printable ASCII shown as '?'.
  char productType[21] = {};
  char scannerVendor[21] = {};
  char scannerProduct[17] = {};

  // The scan's facts, for metadata; nothing the decoder reads. Texts as above.
  uint8_t authoringRelease[2] = {};  // major, minor
  uint8_t magnification[2] = {};     // major, minor
  char firmwareVersion[5] = {};
  char firmwareDate[9] = {};
  char scannerSerial[21] = {};
  uint8_t pixelSize[2] = {};  // the scanner's, in micrometres as four BCD digits: 0x11 0x48 is 11.48
  char workstationMake[21] = {};
  uint8_t characterSet = 0;
  char photofinisher[61] = {};
  bool hasSceneBalance = false;  // the scene-balance fields below hold values
  uint8_t sceneBalanceRevision[2] = {};
  uint8_t sceneBalanceCommand = 0;  // 0 neutral and colour balancing on, 1 both off, 2 colour off, 3 neutral off
  uint16_t sceneBalanceFilm = 0;    // the film's identifier in the balancing's table
  uint8_t copyrightStatus = 0;      // 1 restrictions apply, 255 not specified
  char copyrightFile[13] = {};      // where restrictions apply: the disc's file that states them
};

// Checks that the source is an image pac and parses its IPI. info is written only on success.
Error readInfo(ByteSource& source, PacInfo& info);

// Whether the source starts as a disc's overview file does (its signature at byte 0).
bool isOverviewFile(ByteSource& source);

}  // namespace pcd
