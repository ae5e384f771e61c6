// The C entry points that tell a file from its first bytes, before it is opened.
#include <cstring>

#include "Covering.h"
#include "Status.h"
#include "pcd/Info.h"
#include "pcd/Layout.h"
#include "pcd/Level.h"
#include "photocd.h"

namespace {

namespace layout = pcd::layout;

// Callers size their buffer by the public constant, while photocd_probe checks against the core's;
// were they to differ, a start of exactly PHOTOCD_PROBE_BYTES could be refused as truncated.
static_assert(PHOTOCD_PROBE_BYTES == layout::kHeaderBytes, "the probe reads the header's two sectors");

// The coded levels' sectors are named by 16-bit sector numbers: no level of an image pac lies
// past them.
constexpr uint64_t kMostPacBytes = uint64_t{0x10000} * layout::kSectorBytes;
// Every image pac holds the three stored levels, and the decoder opens none shorter.
constexpr uint64_t kStoredLevelsBytes = pcd::geometry(pcd::Level::Base).end();

// With fewer bytes than the signature has, only those are compared, so true may mean no more than
// a matching prefix; the caller must check size before taking the file as recognised.
bool startsWith(const uint8_t* bytes, size_t size, const char* signature) {
  return std::memcmp(bytes, signature, size < layout::kSignatureBytes ? size : layout::kSignatureBytes) == 0;
}

// The count is big-endian: bytes 0x01, 0x02 give 258 thumbnails, and most_bytes then reaches the
// end of the 258th. Width and height stay 0.
int probeOverview(const uint8_t* bytes, size_t size, photocd_file_start& file) {
  if (size < layout::kOverviewCount + 2) return PHOTOCD_ERROR_TRUNCATED;
  const uint32_t count = uint32_t{bytes[layout::kOverviewCount]} << 8 | bytes[layout::kOverviewCount + 1];
  file = photocd_file_start{};
  file.overview = 1;
  file.highest_level = PHOTOCD_LEVEL_BASE16;
  file.most_bytes = layout::kFirstThumbnail + uint64_t{count} * layout::kThumbnailBytes;
  return PHOTOCD_OK;
}

}  // namespace

extern "C" {

// Writes file only on success; every error returns before the assignment.
int photocd_probe(const void* start, size_t size, photocd_file_start* file) {
  if ((start == nullptr && size != 0) || file == nullptr) return PHOTOCD_ERROR_ARGUMENT;
  const auto* bytes = static_cast<const uint8_t*>(start);
  if (startsWith(bytes, size, layout::kOverviewSignature)) {
    if (size < layout::kSignatureBytes) return PHOTOCD_ERROR_TRUNCATED;
    return probeOverview(bytes, size, *file);
  }
  if (size < layout::kIpiOffset + layout::kSignatureBytes) return PHOTOCD_ERROR_TRUNCATED;
  // Settled before the whole header is asked for, so a short start of some other file is refused
  // outright instead of being reported as truncated.
  if (!startsWith(bytes + layout::kIpiOffset, layout::kSignatureBytes, layout::kIpiSignature)) {
    return PHOTOCD_ERROR_NOT_PHOTO_CD;
  }
  if (size < layout::kHeaderBytes) return PHOTOCD_ERROR_TRUNCATED;
  // The source ends with the header, so readInfo sees the same bytes however much more the caller
  // passed.
  pcd::MemorySource header(bytes, layout::kHeaderBytes);
  pcd::PacInfo info;
  if (const pcd::Error error = pcd::readInfo(header, info); error != pcd::Error::Ok) return photocd::statusOf(error);
  const bool coded = info.highest == pcd::Highest::FourBase || info.highest == pcd::Highest::SixteenBase;
  const pcd::Level highest = info.highest == pcd::Highest::SixteenBase ? pcd::Level::SixteenBase
                             : info.highest == pcd::Highest::FourBase  ? pcd::Level::FourBase
                                                                       : pcd::Level::Base;
  const pcd::LevelSize picture = pcd::levelSize(highest);
  // The odd codes, 1 and 3, are quarter turns: a Base picture of 768 x 512 is then reported as 512
  // x 768.
  const bool turned = (info.rotation & 1) != 0;
  *file = photocd_file_start{};
  file->width = turned ? picture.height : picture.width;
  file->height = turned ? picture.width : picture.height;
  file->highest_level = static_cast<int>(highest);
  file->rotation = info.rotation;
  file->most_bytes = coded ? kMostPacBytes : kStoredLevelsBytes;
  return PHOTOCD_OK;
}

// Up to Base the three stored levels are enough, even where the file has coded ones; a higher
// level takes the full bound, as does an overview at any level.
int photocd_probe_level(const photocd_file_start* file, uint32_t width, uint32_t height, int* level, uint64_t* bytes) {
  if (file == nullptr || level == nullptr || bytes == nullptr) return PHOTOCD_ERROR_ARGUMENT;
  if (file->highest_level < PHOTOCD_LEVEL_BASE16 || file->highest_level > PHOTOCD_LEVEL_16BASE) {
    return PHOTOCD_ERROR_ARGUMENT;
  }
  *level = photocd::levelCovering(file->highest_level, (file->rotation & 1) != 0 && !file->overview, width, height);
  *bytes = file->overview || *level > PHOTOCD_LEVEL_BASE ? file->most_bytes : kStoredLevelsBytes;
  return PHOTOCD_OK;
}

}  // extern "C"
