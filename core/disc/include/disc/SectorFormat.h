// How an image file holds each sector, and what one sector read from it gives: its 2048
// user bytes and whether they are whole, mended from the parity, lost or of Form 2.
#pragma once

#include <cstddef>
#include <cstdint>

namespace disc {

enum class SectorLayout : uint8_t {
  User2048,  // the user bytes alone (an ISO file, MODE1/2048): nothing to check
  Raw2352,   // whole sectors: sync, header, (subheader,) data, EDC, parity
  Raw2448,   // whole sectors, each followed by 96 bytes of subchannel
  Xa2336,    // Mode 2 sectors without sync and header: subheader, data, EDC, parity
};
enum class TrackMode : uint8_t { Mode1, Mode2, Audio };

// Bytes a sector takes in the file.
size_t sectorBytes(SectorLayout layout);
// Where the user data starts within a stored sector of the mode.
size_t userDataOffset(SectorLayout layout, TrackMode mode);

enum class SectorState : uint8_t {
  Whole,    // its EDC matches (or the layout has none)
  Mended,   // its EDC matched after the P and Q parity corrected it
  Lost,     // damaged past mending, or not in the dump: its bytes as read, zeros where none
  Form2,    // a Mode 2 Form 2 sector: its first 2048 user bytes
};

// The user data of one stored sector of a track of the mode into user (2048 bytes).
// stored holds sectorBytes(layout) bytes; present of them were read (the rest count as
// zeros). Audio sectors hold no user data and read as lost.
SectorState decodeSector(const uint8_t* stored, size_t present, SectorLayout layout, TrackMode mode,
                         uint8_t* user);

// The absolute LBA a raw header's BCD minutes, seconds and frames give; false when they are
// not BCD or out of range.
bool headerLba(const uint8_t* header, int64_t& lba);

}  // namespace disc
