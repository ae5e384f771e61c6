#include "OtherFiles.h"

#include <cctype>
#include <cstring>

#include "disc/SectorCodes.h"

namespace disc {
namespace {

constexpr uint8_t kSync[12] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
// Raw sectors looked at for a data sector's sync before a file is taken for audio, and the
// fewest sectors an audio file has (two seconds).
constexpr uint64_t kSectorsLooked = 32;
constexpr uint64_t kShortestAudio = 150;

bool isText(const std::string& bytes) {
  for (char c : bytes)
    if (c == 0) return false;
  return true;
}

// A cdrdao TOC sheet's first command, past its // comments.
bool looksLikeToc(const std::string& start) {
  size_t at = 0;
  while (at < start.size()) {
    while (at < start.size() && std::isspace(static_cast<unsigned char>(start[at]))) ++at;
    if (start.compare(at, 2, "//") != 0) break;
    at = start.find('\n', at);
  }
  if (at >= start.size()) return false;
  const std::string word = start.substr(at, start.find_first_of(" \t\r\n", at) - at);
  return word == "CD_ROM" || word == "CD_ROM_XA" || word == "CD_DA" || word == "CD_TEXT";
}

bool endsWith(pcd::ByteSource& file, uint64_t back, const char* tag) {
  char bytes[4];
  return file.size() >= back && file.read(file.size() - back, bytes, 4) && std::memcmp(bytes, tag, 4) == 0;
}

// The volume recognition sequence of UDF in the 2048-byte sectors from 16 on.
bool holdsUdf(pcd::ByteSource& file) {
  for (uint64_t sector = 16; sector < 20; ++sector) {
    char id[5];
    if (file.size() < sector * kUserBytes + 6 || !file.read(sector * kUserBytes + 1, id, 5)) return false;
    if (std::memcmp(id, "NSR02", 5) == 0 || std::memcmp(id, "NSR03", 5) == 0) return true;
  }
  return false;
}

bool rawAudio(pcd::ByteSource& file) {
  const uint64_t sectors = file.size() / kRawSectorBytes;
  if (file.size() % kRawSectorBytes != 0 || sectors < kShortestAudio) return false;
  for (uint64_t i = 0; i < kSectorsLooked; ++i) {
    uint8_t head[sizeof kSync];
    if (!file.read(i * kRawSectorBytes, head, sizeof head) || std::memcmp(head, kSync, sizeof kSync) == 0) return false;
  }
  return true;
}

}  // namespace

std::string otherFileReason(pcd::ByteSource& file, const std::string& start) {
  if (file.size() == 0) return "an empty file";
  if (isText(start) && looksLikeToc(start))
    return "a cdrdao TOC sheet, which is not supported: a CUE sheet of its files is (toc2cue writes one)";
  if (endsWith(file, 12, "NER5") || endsWith(file, 8, "NERO")) return "a Nero NRG image, which is not supported";
  if (holdsUdf(file)) return "a UDF image without an ISO 9660 volume, which is not supported";
  if (rawAudio(file)) return "raw sectors without a data sector's sync: audio, which holds no pictures";
  return {};
}

}  // namespace disc
