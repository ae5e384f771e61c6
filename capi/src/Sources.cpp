/*
 * Answers the decoder's reads with bytes altered or made up on the way, and words the reasons for
 * failed reads. One view passes the file through and patches a single byte; the other builds a
 * header and maps what follows onto a thumbnail inside the overview. Neither keeps state between
 * reads, so ranges may come in any order and split anywhere.
 */
#include "Sources.h"

#include <algorithm>
#include <cstring>

#include "pcd/Reasons.h"
#include "pcd/Layout.h"
#include "pcd/Level.h"

namespace photocd {

namespace {

using pcd::layout::kIpiAttribute;
using pcd::layout::kIpiOffset;

constexpr uint64_t kAttributeOffset = uint64_t{kIpiOffset} + kIpiAttribute;

// Where Base/16 lies in an image pac; a thumbnail is stored exactly as that level.
constexpr pcd::LevelGeometry kBase16 = pcd::geometry(pcd::Level::BaseOver16);
static_assert(kBase16.bytes() == pcd::layout::kThumbnailBytes, "a thumbnail is a Base/16 level");

constexpr const char* kEndedEarly = "the file ended early";

}  // namespace

std::string PathFile::unreadable() const {
  return pcd::unreadableReason(file_.kind(), file_.reason(kEndedEarly));
}

std::string MemoryFile::unreadable() const { return pcd::unreadableReason(pcd::FileKind::File, kEndedEarly); }

// The attribute byte is patched only when the range covers it: a read starting 2 bytes before it
// changes dst[2] if n is 3, and nothing if n is 2. Testing offset first keeps the subtraction from
// wrapping.
bool StoredOrientation::read(uint64_t offset, void* dst, size_t n) {
  if (!file_.read(offset, dst, n)) return false;
  if (offset <= kAttributeOffset && kAttributeOffset - offset < n) {
    static_cast<uint8_t*>(dst)[kAttributeOffset - offset] &= static_cast<uint8_t>(~pcd::layout::kRotationMask);
  }
  return true;
}

uint64_t ThumbnailView::size() const { return kBase16.end(); }

bool ThumbnailView::read(uint64_t offset, void* dst, size_t n) {
  // Compared by subtraction, as offset + n could overflow.
  if (offset > size() || n > size() - offset) return false;
  auto* out = static_cast<uint8_t*>(dst);
  // The header: zeros but for the IPI's signature; attribute 0 is upright, Base the highest.
  while (n > 0 && offset < kBase16.offset) {
    const size_t part = static_cast<size_t>(std::min<uint64_t>(n, kBase16.offset - offset));
    std::memset(out, 0, part);
    const uint64_t sign = kIpiOffset, signEnd = sign + pcd::layout::kSignatureBytes;
    // Only the overlap with the signature is written: a 2-byte read at kIpiOffset + 3 gets its
    // characters 3 and 4.
    for (uint64_t at = std::max(offset, sign); at < std::min(offset + part, signEnd); ++at) {
      out[at - offset] = static_cast<uint8_t>(pcd::layout::kIpiSignature[at - sign]);
    }
    if (offset <= kAttributeOffset && kAttributeOffset - offset < part) {
      out[kAttributeOffset - offset] = static_cast<uint8_t>(turn_ & pcd::layout::kRotationMask);
    }
    out += part;
    offset += part;
    n -= part;
  }
  if (n == 0) return true;
  // Base/16's first byte falls on the thumbnail's first byte.
  const uint64_t thumbnail = pcd::layout::kFirstThumbnail + uint64_t{index_} * pcd::layout::kThumbnailBytes;
  return overview_.read(thumbnail + (offset - kBase16.offset), out, n);
}

}  // namespace photocd
