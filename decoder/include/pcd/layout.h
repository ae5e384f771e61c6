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

// Start of sector 0: a fill, then a table in which each value is written four times.
struct SectorZero {
  uint8_t fill[32];  // all 0xFF
  uint8_t table[40];
  uint8_t attribute[4];  // four copies of the IPI attribute byte
};
static_assert(sizeof(SectorZero) == 76);
static_assert(offsetof(SectorZero, attribute) == 72);

// Start of the IPI sector.
struct IpiHead {
  char signature[7];
  uint8_t version[2];  // major, minor
  uint8_t unknown[4];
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

// Attribute byte, at this offset inside the IPI sector.
constexpr uint32_t kIpiAttribute = 1538;
constexpr uint8_t kRotationMask = 0x03;  // bits 0-1
constexpr unsigned kHighestShift = 2;    // bits 2-3
constexpr uint8_t kHighestMask = 0x03;
constexpr unsigned kClassShift = 5;  // bits 5-6, class minus one
constexpr uint8_t kClassMask = 0x03;

}  // namespace pcd::layout
