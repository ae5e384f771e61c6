// Byte layout of the two header sectors of an image pac, shared by the decoder and the
// fixture writer. Only the fields we use are named; the rest is undocumented.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pcd::layout {

constexpr uint32_t kSectorBytes = 2048;  // user data of one CD-ROM XA sector
constexpr uint32_t kIpiOffset = 1 * kSectorBytes;
constexpr uint32_t kHeaderBytes = 2 * kSectorBytes;  // sector 0 and the IPI sector
constexpr size_t kSignatureBytes = 7;
constexpr char kIpiSignature[] = "PCD_IPI";       // at kIpiOffset
constexpr char kOverviewSignature[] = "PCD_OPA";  // at 0 in a disc's overview file

// A disc's overview file: the count of its thumbnails, big-endian, at bytes 10 and 11, and
// the thumbnails from sector 5 on, each a Base/16 level (192 x 128, the same row pairs), in
// file order and stored as they are shown.
constexpr size_t kOverviewCount = 10;
constexpr size_t kOverviewCountBytes = 2;
// The count from its bytes, which start at kOverviewCount.
constexpr uint32_t overviewCount(const uint8_t* countBytes) { return uint32_t{countBytes[0]} << 8 | countBytes[1]; }
constexpr uint64_t kFirstThumbnail = 5 * kSectorBytes;
constexpr uint64_t kThumbnailBytes = 18 * kSectorBytes;

// IPI bytes from the attribute byte on that sector 0 repeats: attribute, 4Base end sector
// (2 bytes), 16Base end sector (2), 64Base extension end sector (2), interleave ratio.
constexpr size_t kCopiedIpiBytes = 8;

// Start of sector 0: a fill, then a table in which each value is written four times.
struct SectorZero {
  uint8_t fill[32];  // all 0xFF
  uint8_t table[40];
  uint8_t copies[kCopiedIpiBytes][4];  // each copied IPI byte four times, the attribute first
};
static_assert(sizeof(SectorZero) == 104);
static_assert(offsetof(SectorZero, copies) == 72);

// Start of the IPI sector.
struct IpiHead {
  char signature[7];
  uint8_t version[2];  // major, minor
  uint8_t authoringRelease[2];  // the authoring software's, major and minor
  uint8_t magnification[2];     // the image magnification descriptor, major and minor
  uint8_t created[4];   // big-endian seconds since 1970-01-01 UTC
  uint8_t modified[4];  // same
  uint8_t medium;
  char productType[20];  // ASCII, space padded
  char scannerVendor[20];
  char scannerProduct[16];
};
static_assert(sizeof(IpiHead) == 78);
static_assert(offsetof(IpiHead, version) == 7);
static_assert(offsetof(IpiHead, created) == 13);
static_assert(offsetof(IpiHead, modified) == 17);
static_assert(offsetof(IpiHead, medium) == 21);
static_assert(offsetof(IpiHead, productType) == 22);
static_assert(offsetof(IpiHead, scannerVendor) == 42);
static_assert(offsetof(IpiHead, scannerProduct) == 62);

// The scan's facts after IpiHead, inside the IPI sector from kIpiScanOffset.
constexpr uint32_t kIpiScanOffset = 78;
struct IpiScan {
  char firmwareVersion[4];  // ASCII, space padded, as every text here
  char firmwareDate[8];
  char serialNumber[20];
  uint8_t pixelSize[2];  // micrometres in four BCD digits, two before the point
  char workstationMake[20];
  uint8_t characterSet;
  uint8_t escapeSequence[32];
  char photofinisher[60];
  char sceneBalanceSignature[3];  // "SBA" where the scene-balance fields hold values
  uint8_t sceneBalanceRevision[2];
  uint8_t sceneBalanceCommand;  // which balancing was applied (pcd::PacInfo)
  uint8_t sceneBalanceData[94];
  uint8_t sceneBalanceFilm[2];  // big-endian film identifier
  uint8_t unknown[4];
  uint8_t copyrightStatus;  // 1 restrictions apply, 255 not specified
  char copyrightFile[12];
};
static_assert(sizeof(IpiScan) == 266);
static_assert(kIpiScanOffset + offsetof(IpiScan, firmwareDate) == 82);
static_assert(kIpiScanOffset + offsetof(IpiScan, serialNumber) == 90);
static_assert(kIpiScanOffset + offsetof(IpiScan, pixelSize) == 110);
static_assert(kIpiScanOffset + offsetof(IpiScan, workstationMake) == 112);
static_assert(kIpiScanOffset + offsetof(IpiScan, characterSet) == 132);
static_assert(kIpiScanOffset + offsetof(IpiScan, photofinisher) == 165);
static_assert(kIpiScanOffset + offsetof(IpiScan, sceneBalanceSignature) == 225);
static_assert(kIpiScanOffset + offsetof(IpiScan, sceneBalanceRevision) == 228);
static_assert(kIpiScanOffset + offsetof(IpiScan, sceneBalanceCommand) == 230);
static_assert(kIpiScanOffset + offsetof(IpiScan, sceneBalanceFilm) == 325);
static_assert(kIpiScanOffset + offsetof(IpiScan, copyrightStatus) == 331);
static_assert(kIpiScanOffset + offsetof(IpiScan, copyrightFile) == 332);

// Attribute byte, at this offset inside the IPI sector.
constexpr uint32_t kIpiAttribute = 1538;
constexpr uint8_t kRotationMask = 0x03;  // bits 0-1
constexpr unsigned kHighestShift = 2;    // bits 2-3
constexpr uint8_t kHighestMask = 0x03;
constexpr unsigned kClassShift = 5;  // bits 5-6, class minus one
constexpr uint8_t kClassMask = 0x03;

// The fields after the attribute byte that place the coded levels, inside the IPI sector.
// End sectors are big-endian 16-bit sector numbers, each the first sector after its level.
constexpr uint32_t kIpiFourBaseEnd = 1539;
constexpr uint32_t kIpiSixteenBaseEnd = 1541;
constexpr uint32_t kIpiExtensionEnd = 1543;  // 0 when there is no 64Base extension
constexpr uint32_t kIpiInterleave = 1545;    // 1 when no audio is interleaved

// Sectors of the coded levels. 4Base: its one code table, then its rows up to the 4Base end
// sector V. 16Base: its three tables from V + 12, its rows from V + 14 up to its end sector.
constexpr uint32_t kFourBaseTableSector = 388;
constexpr uint32_t kFourBaseDataSector = 389;
constexpr uint32_t kSixteenBaseTableOffset = 12;  // sectors after V
constexpr uint32_t kSixteenBaseDataOffset = 14;
// Every row starts with 23 one-bits and a zero; the 16 bits after it are the row header.
constexpr uint32_t kMarker = 0xFFFFFE;
constexpr unsigned kMarkerBits = 24;
constexpr unsigned kRowHeaderBits = 16;

}  // namespace pcd::layout
