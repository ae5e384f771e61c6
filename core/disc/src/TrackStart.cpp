#include "TrackStart.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "disc/SectorCodes.h"
#include "disc/SectorReader.h"
#include "Iso9660.h"

namespace disc {
namespace {

constexpr uint8_t kSync[12] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
// Where the root directory may lie after the descriptors: path tables of a Photo CD take a
// few sectors; a generous margin costs a few reads only when nothing else places a track.
constexpr uint64_t kRootSearch = 512;
// The first sectors whose headers tell a track's start and mode.
constexpr uint64_t kHeadersAsked = 32;

}  // namespace

bool startFromHeaders(pcd::ByteSource& file, const Track& track, int64_t& startLba) {
  if (track.layout != SectorLayout::Raw2352 && track.layout != SectorLayout::Raw2448) return false;
  // A Mode 2 sector's EDC leaves its header out, so that a damaged header looks whole: the
  // start that most of the first sectors' headers agree on is taken.
  const size_t size = sectorBytes(track.layout);
  std::map<int64_t, uint32_t> votes;
  for (uint64_t i = 0; i < kHeadersAsked && i < track.sectors; ++i) {
    uint8_t head[16];
    const uint64_t at = track.offset + i * size;
    if (at > file.size() || file.size() - at < sizeof head || !file.read(at, head, sizeof head)) break;
    int64_t lba;
    if (std::memcmp(head, kSync, sizeof kSync) == 0 && headerLba(head + 12, lba)) ++votes[lba - static_cast<int64_t>(i)];
  }
  if (votes.empty()) return false;
  const auto most = std::max_element(votes.begin(), votes.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  startLba = most->first;
  return true;
}

bool modeFromHeaders(pcd::ByteSource& file, const Track& track, TrackMode& mode) {
  if (track.layout != SectorLayout::Raw2352 && track.layout != SectorLayout::Raw2448) return false;
  const size_t size = sectorBytes(track.layout);
  uint32_t mode1 = 0, mode2 = 0;
  for (uint64_t i = 0; i < kHeadersAsked && i < track.sectors; ++i) {
    uint8_t head[16];
    const uint64_t at = track.offset + i * size;
    if (at > file.size() || file.size() - at < sizeof head || !file.read(at, head, sizeof head)) break;
    if (std::memcmp(head, kSync, sizeof kSync) != 0) continue;
    if (head[15] == 1) ++mode1;
    if (head[15] == 2) ++mode2;
  }
  if (mode1 == 0 && mode2 == 0) return false;
  mode = mode1 > mode2 ? TrackMode::Mode1 : TrackMode::Mode2;
  return true;
}

std::string modeAsTheSectorsSay(pcd::ByteSource& file, Track& track) {
  TrackMode found = track.mode;
  if (track.mode == TrackMode::Audio || !modeFromHeaders(file, track, found) || found == track.mode) return {};
  const std::string said = trackKind(track);
  track.mode = found;
  return "the sheet says " + said + ", but the sectors are " + (found == TrackMode::Mode1 ? "Mode 1" : "Mode 2") +
         ": read as " + trackKind(track);
}

bool holdsVolumeDescriptor(pcd::ByteSource& file, const Track& track, uint64_t index) {
  if (index >= track.sectors) return false;
  const uint64_t at = track.offset + index * sectorBytes(track.layout);
  // A raw sector of either mode: Mode 1's data at 16, Mode 2's at 24.
  for (const TrackMode mode : {TrackMode::Mode2, TrackMode::Mode1}) {
    uint8_t head[7];
    const uint64_t from = at + userDataOffset(track.layout, mode);
    uint8_t type;
    if (from <= file.size() && file.size() - from >= sizeof head && file.read(from, head, sizeof head) &&
        isVolumeDescriptor(head, type))
      return true;
    if (track.layout == SectorLayout::User2048 || track.layout == SectorLayout::Xa2336) break;
  }
  return false;
}

bool startFromRoot(const Files& files, const Layout& layout, const Track& track, int64_t& startLba) {
  // The track read on its own, its first sector at LBA 0.
  Layout alone = layout;
  alone.tracks = {track};
  alone.tracks[0].startLba = 0;
  SectorReader reader(files, alone);
  Volume volume;
  if (!readVolume(reader, 0, volume).empty()) return false;
  uint8_t sector[kUserBytes];
  for (uint64_t i = 17; i < kRootSearch && i < track.sectors; ++i) {
    if (!reader.read(static_cast<int64_t>(i), 1, sector, nullptr)) return false;
    if (isDirectoryStart(sector, volume.rootLba)) {
      startLba = volume.rootLba - static_cast<int64_t>(i);
      return true;
    }
  }
  return false;
}

}  // namespace disc
