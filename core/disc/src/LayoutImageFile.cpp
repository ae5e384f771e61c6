#include <cstring>
#include <vector>

#include "disc/SectorReader.h"
#include "Iso9660.h"
#include "Layouts.h"
#include "TrackStart.h"

namespace disc {
namespace {

constexpr uint8_t kSync[12] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
constexpr uint32_t kMaxSessions = 99;
// Sectors looked at per read while scanning for a later session's descriptor.
constexpr uint64_t kScanRun = 64;

bool syncAt(pcd::ByteSource& file, uint64_t at) {
  uint8_t head[12];
  return at <= file.size() && file.size() - at >= sizeof head && file.read(at, head, sizeof head) &&
         std::memcmp(head, kSync, sizeof head) == 0;
}

// The layout of the file's sectors, by the sync pattern where raw sectors start with it, else
// by where the first volume descriptor lies.
bool recognise(pcd::ByteSource& file, Track& track) {
  if (syncAt(file, 0)) {
    for (const SectorLayout layout : {SectorLayout::Raw2352, SectorLayout::Raw2448}) {
      if (syncAt(file, sectorBytes(layout))) {
        track.layout = layout;
        return true;
      }
    }
  }
  for (const SectorLayout layout : {SectorLayout::User2048, SectorLayout::Xa2336, SectorLayout::Raw2352,
                                    SectorLayout::Raw2448}) {
    track.layout = layout;
    track.sectors = 17;
    if (holdsVolumeDescriptor(file, track, 16)) return true;
  }
  // A single raw sector, or raw sectors whose second one is damaged.
  if (syncAt(file, 0)) {
    track.layout = SectorLayout::Raw2352;
    return true;
  }
  return false;
}

// The first sector from index on that holds a volume descriptor and follows 16 others;
// false when none does.
bool nextDescriptor(pcd::ByteSource& file, const Track& track, uint64_t index, uint64_t& found) {
  const size_t size = sectorBytes(track.layout);
  std::vector<uint8_t> run;
  for (uint64_t from = index < 16 ? 16 : index; from < track.sectors; from += kScanRun) {
    const uint64_t count = std::min(kScanRun, track.sectors - from);
    const uint64_t at = track.offset + from * size;
    const uint64_t bytes = std::min<uint64_t>(count * size, file.size() - at);
    run.resize(static_cast<size_t>(bytes));
    if (!file.read(at, run.data(), run.size())) return false;
    for (uint64_t i = 0; i < count && (i + 1) * size <= bytes; ++i) {
      for (const TrackMode mode : {TrackMode::Mode2, TrackMode::Mode1}) {
        uint8_t type;
        if (isVolumeDescriptor(run.data() + i * size + userDataOffset(track.layout, mode), type) && type == 1) {
          found = from + i;
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace

std::string layoutFromImageFile(const Files& files, const std::string& path, pcd::ByteSource& file, Layout& layout) {
  Track track;
  if (!recognise(file, track)) return "not a disc image";
  const size_t size = sectorBytes(track.layout);
  track.offset = 0;
  track.sectors = (file.size() + size - 1) / size;
  track.cutShort = file.size() % size != 0;
  track.mode = track.layout == SectorLayout::User2048 ? TrackMode::Mode1 : TrackMode::Mode2;
  modeFromHeaders(file, track, track.mode);
  layout = Layout{};
  layout.kind = track.layout == SectorLayout::User2048 ? "ISO image" : "raw image";
  layout.files = {path};
  if (!startFromHeaders(file, track, track.startLba)) startFromRoot(files, layout, track, track.startLba);
  layout.tracks = {track};
  // Each session's volume ends where its descriptor says; a later session's descriptor lies
  // after it, in a file that keeps the gap between them, or right at it in one that does not.
  for (uint32_t session = 1; session < kMaxSessions; ++session) {
    Track& last = layout.tracks.back();
    last.session = session;
    SectorReader reader(files, layout);
    Volume volume;
    if (!readVolume(reader, last.startLba, volume).empty()) break;
    // The volume's size counts from the disc's start, or, as some writers of a later session
    // have it, from the session's.
    const int64_t space = static_cast<int64_t>(volume.spaceSize);
    const int64_t end = space >= last.startLba ? space - last.startLba : space;
    uint64_t index = end > 17 ? static_cast<uint64_t>(end) : 17;
    if (index >= last.sectors) break;
    Track next = last;
    int64_t lba = 0;
    Track at = last;
    at.offset = last.offset + index * size;
    at.sectors = last.sectors - index;
    uint64_t found = 0;
    if (startFromHeaders(file, at, lba) && lba > last.startLba + end) {
      next.startLba = lba;  // the file goes on with the next session, its gap left out
    } else if (nextDescriptor(file, last, index, found)) {
      index = found - 16;
      at.offset = last.offset + index * size;
      at.sectors = last.sectors - index;
      // The session lies where the file has it or later, past a gap the file leaves out;
      // an address before that is a damaged one.
      const int64_t inFile = last.startLba + static_cast<int64_t>(index);
      if (!(startFromHeaders(file, at, next.startLba) && next.startLba >= inFile) &&
          !(startFromRoot(files, layout, at, next.startLba) && next.startLba >= inFile))
        next.startLba = inFile;
    } else {
      break;
    }
    next.offset = at.offset;
    next.sectors = at.sectors;
    next.number = last.number + 1;
    last.sectors = index;
    last.cutShort = false;
    layout.tracks.push_back(next);
  }
  return {};
}

}  // namespace disc
