// ISO 9660 as a Photo CD uses it: a session's primary volume descriptor at its LBA 16, and
// directories as runs of records in their extents, whose LBAs count from the disc's start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "disc/SectorReader.h"
#include "disc/Volume.h"

namespace disc {

struct DirectoryEntry {
  std::string name;  // ";1" and a trailing dot removed, bytes no file name takes as '_'
  int64_t lba = 0;
  uint32_t size = 0;
  bool folder = false;
};

// Whether 2048 user bytes start as a volume descriptor ("CD001", version 1); its type.
bool isVolumeDescriptor(const uint8_t* sector, uint8_t& type);

// The primary volume descriptor of the session that starts at sessionStart; "" or why not.
std::string readVolume(SectorReader& reader, int64_t sessionStart, Volume& volume);

// The records of a directory's bytes, "." and ".." left out; a zero length goes on at the
// next sector. A damaged record (its length, its name's length or its extent and size,
// stored in both byte orders, that disagree) is passed over and the records after it found
// again; false when there was one.
bool parseDirectory(const uint8_t* data, size_t size, std::vector<DirectoryEntry>& entries);

// The directory whose extent is at lba, size bytes long; "" or why it cannot be read, and
// whether its records were whole (parseDirectory).
std::string readDirectory(SectorReader& reader, int64_t lba, uint32_t size, std::vector<DirectoryEntry>& entries,
                          bool& whole);

// Whether the sector starts as a directory whose extent is at extent: its first record, ".",
// names that extent.
bool isDirectoryStart(const uint8_t* sector, int64_t extent);

}  // namespace disc
