/*
 * Reads a file of the disc by byte offset, turning each request into runs of sectors for the
 * reader. Each sector's state is counted in damage_ the first time it is read, whichever method
 * reads it. The damage covers the whole file only after readRest has read what the earlier reads
 * left out.
 */
#include "disc/FileSource.h"

#include <algorithm>
#include <cstring>

#include "disc/SectorCodes.h"

namespace disc {
namespace {

// Sectors a read asks of the reader at once: the buffer a read needs beyond the caller's.
constexpr uint64_t kRun = 32;

}  // namespace

// One flag for each sector, a partial last one included. The size is widened to 64 bits first, so
// rounding up cannot wrap.
FileSource::FileSource(const Files& files, const Layout& layout, const DiscFile& file)
    : reader_(files, layout), file_(file), seen_((uint64_t{file.size} + kUserBytes - 1) / kUserBytes) {}

bool FileSource::readSectors(uint64_t first, uint64_t count, uint8_t* out) {
  // Has room for kRun states, so count must not exceed that; the callers split their reads
  // accordingly.
  SectorState states[kRun];
  if (!reader_.read(file_.lba + static_cast<int64_t>(first), static_cast<uint32_t>(count), out, states)) return false;
  for (uint64_t i = 0; i < count; ++i) {
    if (seen_[first + i]) continue;
    seen_[first + i] = true;
    switch (states[i]) {
      case SectorState::Whole: break;
      case SectorState::Mended: ++damage_.mended; break;
      case SectorState::Lost: ++damage_.lost; break;
      case SectorState::Form2: ++damage_.form2; break;
    }
  }
  return true;
}

bool FileSource::read(uint64_t offset, void* dst, size_t n) {
  // Subtracting avoids the overflow that offset + n could have. A request past the end is refused
  // whole, before any sector is read.
  if (offset > file_.size || n > file_.size - offset) return false;
  auto* out = static_cast<uint8_t*>(dst);
  run_.resize(kRun * kUserBytes);
  while (n > 0) {
    const uint64_t first = offset / kUserBytes, skip = offset % kUserBytes;
    // Whole sectors go straight to the caller; a part of one through the run buffer.
    if (skip == 0 && n >= kUserBytes) {
      const uint64_t count = std::min<uint64_t>(kRun, n / kUserBytes);
      if (!readSectors(first, count, out)) return false;
      out += count * kUserBytes;
      offset += count * kUserBytes;
      n -= static_cast<size_t>(count * kUserBytes);
      continue;
    }
    // After this run either nothing is left or the offset is on a sector boundary, so the rest can
    // go straight to the caller.
    const uint64_t count = std::min<uint64_t>(kRun, (skip + n + kUserBytes - 1) / kUserBytes);
    if (!readSectors(first, count, run_.data())) return false;
    const size_t taken = static_cast<size_t>(std::min<uint64_t>(n, count * kUserBytes - skip));
    std::memcpy(out, run_.data() + skip, taken);
    out += taken;
    offset += taken;
    n -= taken;
  }
  return true;
}

bool FileSource::readRest() {
  run_.resize(kRun * kUserBytes);
  for (uint64_t first = 0; first < seen_.size();) {
    if (seen_[first]) {
      ++first;
      continue;
    }
    // A run stops at the first sector already read, so none is read twice here.
    uint64_t count = 1;
    while (count < kRun && first + count < seen_.size() && !seen_[first + count]) ++count;
    if (!readSectors(first, count, run_.data())) return false;
    first += count;
  }
  return true;
}

std::string damageText(const Damage& damage) {
  std::string text = "the disc image's sectors: " + std::to_string(damage.mended) + " mended, " +
                     std::to_string(damage.lost) + " lost";
  return damage.form2 > 0 ? text + ", " + std::to_string(damage.form2) + " of Form 2" : text;
}

}  // namespace disc
