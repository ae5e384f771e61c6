#include "Iso9660.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "disc/SectorCodes.h"

namespace disc {
namespace {

// Directories of a Photo CD hold a few dozen records; a larger one is no Photo CD's.
constexpr uint32_t kMaxDirectoryBytes = 4u << 20;
constexpr size_t kRecordHeader = 33;

uint32_t littleEndian32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// "YYYYMMDDHHMMSScc" and an offset in quarter hours; "" when the date is unset or not digits.
std::string descriptorDate(const uint8_t* p) {
  for (int i = 0; i < 16; ++i)
    if (p[i] < '0' || p[i] > '9') return "";
  const std::string d(reinterpret_cast<const char*>(p), 16);
  if (d.compare(0, 4, "0000") == 0) return "";
  const int offset = static_cast<int8_t>(p[16]) * 15;
  const int hours = (offset < 0 ? -offset : offset) / 60, minutes = (offset < 0 ? -offset : offset) % 60;
  char zone[8];
  std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', hours % 100, minutes);
  return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2) + " " + d.substr(8, 2) + ":" + d.substr(10, 2) +
         ":" + d.substr(12, 2) + " " + zone;
}

std::string fileName(const uint8_t* p, size_t n) {
  std::string name(reinterpret_cast<const char*>(p), n);
  const size_t version = name.find(';');
  if (version != std::string::npos) name.erase(version);
  if (!name.empty() && name.back() == '.') name.pop_back();
  // Bytes a name of ours may not hold (separators, controls, what Windows refuses) become '_'.
  for (char& c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x21 || u > 0x7E || std::strchr("/\\:*?\"<>|", c)) c = '_';
  }
  return name;
}

}  // namespace

bool isVolumeDescriptor(const uint8_t* sector, uint8_t& type) {
  type = sector[0];
  return std::memcmp(sector + 1, "CD001", 5) == 0 && sector[6] == 1;
}

std::string readVolume(SectorReader& reader, int64_t sessionStart, Volume& volume) {
  uint8_t sector[kUserBytes];
  // Descriptors follow one another up to the terminator; the primary one is usually first.
  for (int64_t i = 0; i < 64; ++i) {
    SectorState state;
    if (!reader.read(sessionStart + 16 + i, 1, sector, &state)) return reader.error();
    uint8_t type;
    if (!isVolumeDescriptor(sector, type)) break;
    if (type == 255) break;
    if (type != 1) continue;
    volume = Volume{};
    volume.sessionStart = sessionStart;
    size_t end = 72;
    while (end > 40 && (sector[end - 1] == ' ' || sector[end - 1] == 0)) --end;
    volume.identifier = fileName(sector + 40, end - 40);
    volume.spaceSize = littleEndian32(sector + 80);
    volume.created = descriptorDate(sector + 813);
    volume.modified = descriptorDate(sector + 830);
    const uint8_t* root = sector + 156;
    volume.rootLba = littleEndian32(root + 2);
    volume.rootSize = littleEndian32(root + 10);
    return {};
  }
  return "no volume descriptor at LBA " + std::to_string(sessionStart + 16);
}

namespace {

uint32_t bigEndian32(const uint8_t* p) {
  return uint32_t{p[3]} | uint32_t{p[2]} << 8 | uint32_t{p[1]} << 16 | uint32_t{p[0]} << 24;
}

// Whether a record may start at `at`: it ends within its sector, its name fits, and its
// extent and size read the same in both byte orders, as they are stored.
bool plausibleRecord(const uint8_t* data, size_t at, size_t sectorEnd) {
  const size_t length = data[at];
  if (length < kRecordHeader + 1 || length > sectorEnd - at) return false;
  const uint8_t* record = data + at;
  const size_t nameLength = record[32];
  return nameLength != 0 && kRecordHeader + nameLength <= length &&
         littleEndian32(record + 2) == bigEndian32(record + 6) && littleEndian32(record + 10) == bigEndian32(record + 14);
}

// The first place in [from, before) (records start at even bytes) where a record may start,
// or before.
size_t nextRecord(const uint8_t* data, size_t from, size_t before, size_t sectorEnd) {
  for (size_t at = from + (from & 1); at < before && at + kRecordHeader < sectorEnd; at += 2)
    if (plausibleRecord(data, at, sectorEnd)) return at;
  return before;
}

}  // namespace

bool parseDirectory(const uint8_t* data, size_t size, std::vector<DirectoryEntry>& entries) {
  entries.clear();
  bool whole = true;
  size_t at = 0;
  while (at < size) {
    const size_t sectorEnd = std::min(size, (at / kUserBytes + 1) * kUserBytes);
    if (data[at] == 0) {
      at = sectorEnd;  // the rest of the sector is padding
      continue;
    }
    if (!plausibleRecord(data, at, sectorEnd)) {
      // A damaged record: the records after it in its sector are found again past it.
      whole = false;
      at = nextRecord(data, at + 1, sectorEnd, sectorEnd);
      continue;
    }
    const uint8_t* record = data + at;
    const size_t nameLength = record[32];
    // A damaged length may reach past the next record: a record that starts after the name
    // and within that length is the next one. (The few bytes of system use after a name
    // never pass for a record.)
    const size_t end = at + record[0];
    const size_t next = nextRecord(data, at + kRecordHeader + nameLength, end, sectorEnd);
    if (next != end) whole = false;
    at = next;
    if (nameLength == 1 && (record[33] == 0 || record[33] == 1)) continue;  // "." and ".."
    DirectoryEntry entry;
    entry.name = fileName(record + 33, nameLength);
    entry.lba = littleEndian32(record + 2);
    entry.size = littleEndian32(record + 10);
    entry.folder = (record[25] & 0x02) != 0;
    if (!entry.name.empty()) entries.push_back(entry);
  }
  return whole;
}

std::string readDirectory(SectorReader& reader, int64_t lba, uint32_t size, std::vector<DirectoryEntry>& entries,
                          bool& whole) {
  whole = true;
  if (size == 0) return "a folder of length 0";
  if (size > kMaxDirectoryBytes) return "a folder of " + std::to_string(size) + " bytes, more than a Photo CD's";
  const uint32_t sectors = (size + kUserBytes - 1) / kUserBytes;
  for (uint32_t i = 0; i < sectors; ++i) {
    if (!reader.trackOf(lba + i)) return "a folder whose extent lies outside the image";
  }
  std::vector<uint8_t> data(size_t{sectors} * kUserBytes);
  if (!reader.read(lba, sectors, data.data(), nullptr)) return reader.error();
  whole = parseDirectory(data.data(), size, entries);
  return {};
}

bool isDirectoryStart(const uint8_t* sector, int64_t extent) {
  return sector[0] >= kRecordHeader + 1 && sector[32] == 1 && sector[33] == 0 && (sector[25] & 0x02) &&
         littleEndian32(sector + 2) == static_cast<uint64_t>(extent);
}

}  // namespace disc
