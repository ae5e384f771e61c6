/*
 * Builds a Base file in memory from a picture and its header fields. writeImagePac gets the
 * picture in stored form, has it encoded into three levels and passes them to assemble. That
 * checks the plane sizes, allocates a zeroed file reaching to the end of Base, fills in the header
 * and copies each level to its own offset. The header bytes must be in place before they are
 * repeated in sector 0, because the repeat reads them back from the file. An empty vector is how
 * assemble reports planes of the wrong size.
 */
#include <algorithm>
#include <cstring>

#include "PacHeader.h"
#include "pcd/Layout.h"
#include "pcd/Level.h"
#include "pcd/Writer.h"
#include "Store.h"

namespace pcd::writer {

namespace {

void putBigEndian(uint8_t out[4], uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// The field gets no terminating zero: shorter text is padded with spaces and longer text is cut at
// N bytes.
template <size_t N>
void putText(char (&field)[N], const std::string& text) {
  std::memset(field, ' ', N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

}  // namespace

// Each pair of luma rows is followed by one row of C1 and one of C2, 3 * w bytes in all. With w =
// 4, bytes 0-7 are luma, 8-9 C1 and 10-11 C2. Nothing is bounds-checked here, so sizes must have
// been checked before.
void putLevel(uint8_t* out, const Planes& level) {
  const size_t w = level.width, half = w / 2;
  for (size_t k = 0; k < level.height / 2; ++k) {
    std::memcpy(out, level.y.data() + 2 * k * w, 2 * w);
    std::memcpy(out + 2 * w, level.c1.data() + k * half, half);
    std::memcpy(out + 2 * w + half, level.c2.data() + k * half, half);
    out += 3 * w;
  }
}

// The vector sizes are compared as well as the width and height, since putLevel copies by the
// dimensions and would read past the end of a short plane.
bool hasSizeOf(const Planes& planes, Level level) {
  const LevelSize size = levelSize(level);
  const size_t chroma = size_t{size.width / 2} * (size.height / 2);
  return planes.width == size.width && planes.height == size.height &&
         planes.y.size() == size_t{size.width} * size.height && planes.c1.size() == chroma && planes.c2.size() == chroma;
}

void repeatInSectorZero(std::vector<uint8_t>& file) {
  using namespace layout;
  // Byte i is written four times in a row, so i = 1 fills bytes 4 to 7 of the copies.
  for (size_t i = 0; i < kCopiedIpiBytes; ++i) {
    std::memset(file.data() + offsetof(SectorZero, copies) + 4 * i, file[kIpiOffset + kIpiAttribute + i], 4);
  }
}

std::vector<uint8_t> assemble(const PacFields& fields, const Levels& levels) {
  using namespace layout;
  constexpr Level kAll[] = {Level::BaseOver16, Level::BaseOver4, Level::Base};
  for (const Level level : kAll) {
    if (!hasSizeOf(levels[static_cast<size_t>(level)], level)) return {};
  }
  std::vector<uint8_t> file(static_cast<size_t>(geometry(Level::Base).end()), 0);
  // The rotation bits come from fields.rotation alone; whatever fields.attribute holds in them is
  // dropped.
  const auto attribute = static_cast<uint8_t>((fields.attribute & ~kRotationMask) | (fields.rotation & kRotationMask));

  std::memset(file.data() + offsetof(SectorZero, fill), 0xFF, sizeof SectorZero::fill);

  IpiHead head{};
  std::memcpy(head.signature, kIpiSignature, kSignatureBytes);
  std::memcpy(head.version, fields.version, sizeof head.version);
  putBigEndian(head.created, fields.created);
  putBigEndian(head.modified, fields.modified);
  head.medium = fields.medium;
  putText(head.productType, fields.productType);
  putText(head.scannerVendor, fields.scannerVendor);
  putText(head.scannerProduct, fields.scannerProduct);
  std::memcpy(file.data() + kIpiOffset, &head, sizeof head);
  file[kIpiOffset + kIpiAttribute] = attribute;
  repeatInSectorZero(file);

  for (const Level level : kAll) putLevel(file.data() + geometry(level).offset, levels[static_cast<size_t>(level)]);
  return file;
}

bool writeImagePac(const RgbImage& upright, const PacFields& fields, std::vector<uint8_t>& out, std::string& error) {
  RgbImage stored;
  if (!storeLandscapeAt(upright, fields.rotation, Level::Base, stored, error)) return false;
  out = assemble(fields, encodeLevels(stored));
  return true;
}

}  // namespace pcd::writer
