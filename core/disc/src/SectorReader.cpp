/*
 * Turns a range of disc addresses into blocks of kUserBytes each. The range is cut into runs that
 * stay within one track; each run takes a single file read into a reused buffer, and decodeSector
 * then unpacks it sector by sector. Files are opened on first need and kept open, and an open or
 * read that fails leaves its message in error_.
 */
#include "disc/SectorReader.h"

#include <algorithm>
#include <cstring>

#include "disc/SectorCodes.h"

namespace disc {
namespace {

// Stored sectors read at once: few reads per picture, and a bounded buffer.
constexpr uint32_t kRunSectors = 32;

}  // namespace

SectorReader::SectorReader(const Files& files, const Layout& layout)
    : files_(files), layout_(layout), opened_(layout.files.size()) {}

void SectorReader::fail(size_t index, const std::string& reason) {
  const std::string& name = layout_.files[index];
  error_ = name == layout_.opened ? reason : name + ": " + reason;
}

pcd::ByteSource* SectorReader::file(size_t index) {
  if (!opened_[index]) {
    std::string reason;
    opened_[index] = files_.open(layout_.files[index], reason);
    if (!opened_[index]) fail(index, reason);
  }
  return opened_[index].get();
}

// The lower bound is tested first, so the difference is not negative when cast. A track from 100
// with 50 sectors holds 100 to 149.
const Track* SectorReader::trackOf(int64_t lba) const {
  for (const Track& t : layout_.tracks) {
    if (lba >= t.startLba && static_cast<uint64_t>(lba - t.startLba) < t.sectors) return &t;
  }
  return nullptr;
}

// False means a file would not open or read; addresses outside the tracks and damaged sectors only
// show in states, which may be null.
bool SectorReader::read(int64_t lba, uint32_t count, uint8_t* out, SectorState* states) {
  while (count > 0) {
    const Track* track = trackOf(lba);
    if (!track) {
      std::memset(out, 0, kUserBytes);
      if (states) *states++ = SectorState::Lost;
      out += kUserBytes;
      ++lba;
      --count;
      continue;
    }
    const uint64_t index = static_cast<uint64_t>(lba - track->startLba);
    const uint32_t run = static_cast<uint32_t>(std::min<uint64_t>({count, kRunSectors, track->sectors - index}));
    const size_t size = sectorBytes(track->layout);
    pcd::ByteSource* source = file(track->file);
    if (!source) return false;
    // A cut file holds part of the run, or none of it.
    const uint64_t from = track->offset + index * size, fileSize = source->size();
    // With 5000 bytes left and a run of four 2352-byte sectors, the loop below gets 2352, 2352,
    // 296 and 0 bytes.
    const uint64_t present = from >= fileSize ? 0 : std::min<uint64_t>(fileSize - from, uint64_t{run} * size);
    stored_.resize(run * size);
    if (present > 0 && !source->read(from, stored_.data(), static_cast<size_t>(present))) {
      fail(track->file, "a read failed");
      return false;
    }
    for (uint32_t i = 0; i < run; ++i) {
      const uint64_t start = uint64_t{i} * size;
      const size_t got = present > start ? static_cast<size_t>(std::min<uint64_t>(present - start, size)) : 0;
      const SectorState state = decodeSector(stored_.data() + start, got, track->layout, track->mode, out);
      if (states) *states++ = state;
      out += kUserBytes;
    }
    lba += run;
    count -= run;
  }
  return true;
}

}  // namespace disc
