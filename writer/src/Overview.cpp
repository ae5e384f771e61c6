/*
 * Builds the overview file in memory: a zero-filled header area with signature and count, then one
 * fixed-size block per thumbnail.
 */
#include <cstring>

#include "PacHeader.h"
#include "pcd/Layout.h"
#include "pcd/Writer.h"

namespace pcd::writer {

std::vector<uint8_t> writeOverview(const std::vector<RgbImage>& thumbnails, uint16_t count) {
  using namespace layout;
  std::vector<uint8_t> file(kFirstThumbnail + thumbnails.size() * kThumbnailBytes, 0);
  std::memcpy(file.data(), kOverviewSignature, kSignatureBytes);
  // High byte first: 300 is stored as 1, 44.
  file[kOverviewCount] = static_cast<uint8_t>(count >> 8);
  file[kOverviewCount + 1] = static_cast<uint8_t>(count);
  for (size_t k = 0; k < thumbnails.size(); ++k) {
    const Planes planes = toYcc(thumbnails[k]);
    // One wrongly sized thumbnail discards everything; the caller gets an empty vector.
    if (!hasSizeOf(planes, Level::BaseOver16)) return {};
    putLevel(file.data() + kFirstThumbnail + k * kThumbnailBytes, planes);
  }
  return file;
}

}  // namespace pcd::writer
