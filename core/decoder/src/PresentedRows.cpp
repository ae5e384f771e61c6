/*
 * Converts stored planes into display rows two at a time, on demand. start() must succeed first:
 * it fixes the orientation and takes one block for a converted pair and, for turned pictures, a
 * tile of gathered columns. row() serves from the converted pair and calls convertPair() on a
 * miss. convertPair() maps a presented pair to a stored one, reading the planes directly or, for
 * odd rotation codes, through gatherTile(), and hands both lines to decodeRowPair().
 */
#include "PresentedRows.h"

#include <algorithm>

#include "RowPair.h"
#include "Transpose.h"

namespace pcd {

bool PresentedRows::start(const Planes& planes, uint8_t rotation, const colour::Tone& tone, Memory& memory) {
  planes_ = &planes;
  tone_ = &tone;
  rotation_ = rotation & 3;
  const bool turned = (rotation_ & 1) != 0;
  width_ = turned ? planes.height() : planes.width();
  height_ = turned ? planes.width() : planes.height();
  const size_t line = width_;
  const size_t pairBytes = 2 * line * pixelBytes(Channels::RGBA, Depth::Words);  // room for any layout
  block_ = MemoryBlock(memory, pairBytes + (turned ? kTileLumaLines * line + 2 * kTileChromaLines * (line / 2) : 0));
  if (!block_) return false;
  out_ = block_.get();
  luma_ = out_ + pairBytes;
  chroma_ = luma_ + kTileLumaLines * line;
  // No pair or tile has this number, so nothing kept from earlier planes can match after a
  // restart.
  tilePair_ = convertedPair_ = UINT32_MAX;
  return true;
}

const uint8_t* PresentedRows::row(uint32_t r, Channels channels, Depth depth) {
  const size_t line = size_t{width_} * pixelBytes(channels, depth);
  // The layout is part of the key: rows 6 and 7 share pair 3 and one conversion, but asking for
  // another depth converts it again.
  if (r / 2 != convertedPair_ || channels != convertedChannels_ || depth != convertedDepth_) {
    convertPair(r / 2, channels, depth, out_, out_ + line);
    convertedPair_ = r / 2;
    convertedChannels_ = channels;
    convertedDepth_ = depth;
  }
  return out_ + (r % 2) * line;
}

// The luma column pairs from firstPair on and the chroma columns they blend, with room on
// either side for the neighbours of the tile's first and last chroma column.
void PresentedRows::gatherTile(uint32_t firstPair) {
  const uint32_t w = planes_->width(), h = planes_->height(), half = w / 2;
  static_assert(kTilePairs * 2 <= 1024 && 768 % kTilePairs == 0, "whole tiles in 4Base and 16Base");
  gatherColumns(planes_->y(), w, h, 2 * firstPair, kTileLumaLines, luma_);
  const uint32_t margin = (kTileChromaLines - kTilePairs) / 2;
  // The window slides back at the right edge to stay in the plane: with half 768, the tile at 736
  // would start at 728 but starts at 720. Needs half to be at least kTileChromaLines, or the
  // unsigned subtraction wraps.
  chromaFirst_ = std::min(firstPair >= margin ? firstPair - margin : 0, half - kTileChromaLines);
  gatherColumns(planes_->c1(), half, h / 2, chromaFirst_, kTileChromaLines, chroma_);
  gatherColumns(planes_->c2(), half, h / 2, chromaFirst_, kTileChromaLines, chroma_ + kTileChromaLines * (h / 2));
  tilePair_ = firstPair;
}

void PresentedRows::convertPair(uint32_t pair, Channels channels, Depth depth, uint8_t* row0, uint8_t* row1) {
  const uint32_t line = width_, pairs = height_ / 2;
  // Codes 0 and 3 present the stored pairs from the last one up, each stored even line as
  // the upper presented row of its pair; codes 2 and 3 present each line backwards.
  const bool fromLast = rotation_ == 0 || rotation_ == 3;
  const ptrdiff_t step = rotation_ == 0 || rotation_ == 1 ? 1 : -1;
  // With 512 pairs and code 0, presented pair 0 is stored pair 511, and its odd line becomes
  // presented row 0, the bottom one.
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
    const uint32_t tile = k / kTilePairs * kTilePairs;
    // Pairs asked for in order gather once per 32. This changes shared buffers, so turned pictures
    // cannot have pairs converted concurrently on one object.
    if (tile != tilePair_) gatherTile(tile);
    const size_t chromaLine = line / 2;
    luma0 = luma_ + size_t{2 * (k - tile)} * line;
    luma1 = luma0 + line;
    const auto column = [&](const uint8_t* lines, uint32_t j) { return lines + (j - chromaFirst_) * chromaLine; };
    const uint8_t* c2Lines = chroma_ + kTileChromaLines * chromaLine;
    c1 = {column(chroma_, above), column(chroma_, k), column(chroma_, below)};
    c2 = {column(c2Lines, above), column(c2Lines, k), column(c2Lines, below)};
  }
  uint8_t* evenOut = fromLast ? row1 : row0;
  uint8_t* oddOut = fromLast ? row0 : row1;
  // A backward line starts at its last pixel: 1024 pixels of 3 bytes start at byte 3069.
  const ptrdiff_t start = step > 0 ? 0 : static_cast<ptrdiff_t>(line - 1) * pixelBytes(channels, depth);
  decodeRowPair(luma0, luma1, c1, c2, line, *tone_, channels, depth, evenOut + start, oddOut + start, step);
}

}  // namespace pcd
