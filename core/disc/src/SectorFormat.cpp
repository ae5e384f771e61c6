#include "disc/SectorFormat.h"

#include <cstring>

#include "disc/SectorCodes.h"

namespace disc {
namespace {

constexpr uint8_t kSync[12] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
constexpr uint8_t kForm2 = 0x20;

uint32_t storedEdc(const uint8_t* at) {
  return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

bool allZero(const uint8_t* data, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (data[i] != 0) return false;
  return true;
}

// Whether the EDC of a raw sector of the mode matches; Form 1 for Mode 2.
bool edcMatches(const uint8_t* raw, TrackMode mode) {
  if (mode == TrackMode::Mode1) return edc(raw, 2064) == storedEdc(raw + 2064);
  return edc(raw + 16, 2056) == storedEdc(raw + 2072);
}

}  // namespace

size_t sectorBytes(SectorLayout layout) {
  switch (layout) {
    case SectorLayout::User2048: return 2048;
    case SectorLayout::Raw2352: return 2352;
    case SectorLayout::Raw2448: return 2448;
    case SectorLayout::Xa2336: return 2336;
  }
  return 2048;
}

size_t userDataOffset(SectorLayout layout, TrackMode mode) {
  switch (layout) {
    case SectorLayout::User2048: return 0;
    case SectorLayout::Xa2336: return 8;
    default: return mode == TrackMode::Mode1 ? 16 : 24;
  }
}

SectorState decodeSector(const uint8_t* stored, size_t present, SectorLayout layout, TrackMode mode,
                         uint8_t* user) {
  const size_t size = sectorBytes(layout);
  if (present > size) present = size;
  if (mode == TrackMode::Audio) {
    std::memset(user, 0, kUserBytes);
    return SectorState::Lost;
  }
  if (layout == SectorLayout::User2048) {
    std::memcpy(user, stored, present);
    std::memset(user + present, 0, kUserBytes - present);
    return present == kUserBytes ? SectorState::Whole : SectorState::Lost;
  }
  const size_t skip = layout == SectorLayout::Xa2336 ? 16 : 0;  // the sync and header it lacks
  const size_t offset = mode == TrackMode::Mode1 ? 16 : 24;
  // The common case, checked in place: a whole sector whose EDC matches. A stored EDC of
  // zero may be a dump's filler of zeros, whose EDC would match too.
  if (present == size) {
    const uint8_t* edcAt = stored + (mode == TrackMode::Mode1 ? 2064 : 2072 - skip);
    const uint32_t expected = storedEdc(edcAt);
    const uint32_t actual = mode == TrackMode::Mode1 ? edc(stored, 2064) : edc(stored + 16 - skip, 2056);
    if (actual == expected && (expected != 0 || !allZero(stored + 16 - skip, kRawSectorBytes - 16))) {
      std::memcpy(user, stored + offset - skip, kUserBytes);
      return SectorState::Whole;
    }
  }
  // A raw sector of 2352 bytes to mend: a 2336-byte one goes in after its missing sync and
  // header, which neither the EDC nor Mode 2's parity covers.
  uint8_t raw[kRawSectorBytes] = {};
  const size_t rawPresent = present > kRawSectorBytes - skip ? kRawSectorBytes - skip : present;
  std::memcpy(raw + skip, stored, rawPresent);
  if (skip) std::memcpy(raw, kSync, sizeof kSync);
  std::memcpy(user, raw + offset, kUserBytes);
  if (present < size || allZero(raw + 16, kRawSectorBytes - 16)) return SectorState::Lost;
  // Both copies of the submode say Form 2: no parity to mend it from.
  if (mode == TrackMode::Mode2 && (raw[18] & kForm2) && (raw[22] & kForm2)) return SectorState::Form2;
  // Mending may only make a sector of zeros, what a dump's filler with a few stray bytes
  // would give: such a sector stays lost.
  if (correctByParity(raw, mode == TrackMode::Mode2) && edcMatches(raw, mode) &&
      !allZero(raw + 16, kRawSectorBytes - 16)) {
    std::memcpy(user, raw + offset, kUserBytes);
    return SectorState::Mended;
  }
  return SectorState::Lost;
}

bool headerLba(const uint8_t* header, int64_t& lba) {
  int digits[3];
  for (int i = 0; i < 3; ++i) {
    const int high = header[i] >> 4, low = header[i] & 0x0F;
    if (high > 9 || low > 9) return false;
    digits[i] = high * 10 + low;
  }
  if (digits[1] > 59 || digits[2] > 74) return false;
  lba = (int64_t{digits[0]} * 60 + digits[1]) * 75 + digits[2] - 150;
  return true;
}

}  // namespace disc
