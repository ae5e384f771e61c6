/*
 * Serves the rows of a decoded picture, turned as its rotation code asks, as three-byte pixels
 * converted on demand. start() must succeed first and keeps a pointer to the planes, which must
 * outlive the reads; row() then converts two rows at once and keeps them, so reading in order
 * converts each pair once. Codes 1 and 3 gather stored columns into lines, with recent chroma
 * columns cached, before the same row conversion.
 */
#include "presented_rows.h"

#include <algorithm>

#include "row_pair.h"

namespace pcd {

bool PresentedRows::start(const Planes& planes, uint8_t rotation, Memory& memory) {
  planes_ = &planes;
  rotation_ = rotation & 3;
  const bool turned = (rotation_ & 1) != 0;
  width_ = turned ? planes.height() : planes.width();
  height_ = turned ? planes.width() : planes.height();
  const size_t line = width_;
  // Two output rows of three bytes a pixel; only turned pictures add room for two luma lines and
  // the chroma slots of both planes.
  block_ = MemoryBlock(memory, 2 * line * 3 + (turned ? 2 * line + 2 * kChromaSlots * (line / 2) : 0));
  if (!block_) return false;
  out_ = block_.get();
  luma_ = out_ + 2 * line * 3;
  chroma_ = luma_ + 2 * line;
  std::fill(&slotIndex_[0][0], &slotIndex_[0][0] + 2 * kChromaSlots, UINT32_MAX);
  std::fill(&slotUse_[0][0], &slotUse_[0][0] + 2 * kChromaSlots, 0u);
  uses_ = 0;
  convertedPair_ = UINT32_MAX;
  return true;
}

// The pointer holds until a row of another pair is asked for, which overwrites both rows.
const uint8_t* PresentedRows::row(uint32_t r) {
  const size_t line = size_t{width_} * 3;
  if (r / 2 != convertedPair_) {
    convertPair(r / 2, out_, out_ + line);
    convertedPair_ = r / 2;
  }
  return out_ + (r % 2) * line;
}

// A stored chroma column as a line; the last few stay at hand, since each pair of columns
// needs its own and both neighbours.
const uint8_t* PresentedRows::chromaLine(uint32_t plane, uint32_t index) {
  const size_t length = width_ / 2;
  uint32_t* indices = slotIndex_[plane];
  uint32_t* used = slotUse_[plane];
  uint32_t slot = 0;
  for (uint32_t s = 0; s < kChromaSlots; ++s) {
    if (indices[s] == index) {
      used[s] = ++uses_;
      return chroma_ + (plane * kChromaSlots + s) * length;
    }
    // Unfilled slots carry use 0 and go first, then the least recently used. convertPair holds
    // three lines of a plane at once, so fewer than three slots would overwrite one.
    if (used[s] < used[slot]) slot = s;
  }
  uint8_t* line = chroma_ + (plane * kChromaSlots + slot) * length;
  const uint32_t stride = planes_->width() / 2;
  const uint8_t* column = (plane == 0 ? planes_->c1() : planes_->c2()) + index;
  for (size_t y = 0; y < length; ++y) line[y] = column[y * stride];
  indices[slot] = index;
  used[slot] = ++uses_;
  return line;
}

void PresentedRows::convertPair(uint32_t pair, uint8_t* row0, uint8_t* row1) {
  const uint32_t line = width_, pairs = height_ / 2;
  // Codes 0 and 3 present the stored pairs from the last one up, each stored even line as
  // the upper presented row of its pair; codes 2 and 3 present each line backwards.
  const bool fromLast = rotation_ == 0 || rotation_ == 3;
  const ptrdiff_t step = rotation_ == 0 || rotation_ == 1 ? 3 : -3;
  const uint32_t k = fromLast ? pairs - 1 - pair : pair;
  const uint32_t above = k == 0 ? 0 : k - 1, below = std::min(k + 1, pairs - 1);

  const uint8_t *luma0, *luma1;
  ChromaRows c1, c2;
  if ((rotation_ & 1) == 0) {
    const size_t w = planes_->width(), half = w / 2;
    luma0 = planes_->y() + 2 * k * w;
    luma1 = luma0 + w;
    c1 = {planes_->c1() + above * half, planes_->c1() + k * half, planes_->c1() + below * half};
    c2 = {planes_->c2() + above * half, planes_->c2() + k * half, planes_->c2() + below * half};
  } else {
    const size_t stride = planes_->width();
    const uint8_t* column = planes_->y() + 2 * k;
    for (size_t y = 0; y < line; ++y) {
      luma_[y] = column[y * stride];
      luma_[line + y] = column[y * stride + 1];
    }
    luma0 = luma_;
    luma1 = luma_ + line;
    // The chroma steps use the same weights both ways and do not round, so blending across columns
    // first gives the same colours.
    c1 = {chromaLine(0, above), chromaLine(0, k), chromaLine(0, below)};
    c2 = {chromaLine(1, above), chromaLine(1, k), chromaLine(1, below)};
  }
  uint8_t* evenOut = fromLast ? row1 : row0;
  uint8_t* oddOut = fromLast ? row0 : row1;
  // Backwards, writing starts at the last pixel: byte 1533 for a line of 512.
  const ptrdiff_t start = step > 0 ? 0 : static_cast<ptrdiff_t>(line - 1) * 3;
  decodeRowPair(luma0, luma1, c1, c2, line, evenOut + start, oddOut + start, step);
}

}  // namespace pcd
