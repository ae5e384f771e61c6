// The display rows of a coded level, made from its YCC planes when they are read, in the
// channels and depth each read asks for: a 16Base picture as B,G,R would take twice the
// memory of its planes, so no such cache is kept.
//
// Presented rows go in pairs, bottom-up; each pair is one stored pair of rows (rotation
// codes 0 and 2) or of columns (codes 1 and 3), whose two lines share one chroma line, so
// it is converted by the same row-pair kernel as the lower levels. Columns are first
// gathered into lines, a tile of kTilePairs column pairs at a time: a tile's luma takes one
// whole cache line of every stored row, so gathering reads each line of the plane once.
#pragma once

#include <cstdint>

#include "CodedLevel.h"
#include "pcd/Memory.h"
#include "RowPair.h"

namespace pcd {

class PresentedRows {
 public:
  // The planes and the tone (a rendering's, or the image's own with its transform) must
  // outlive this; false when its buffers cannot be had.
  bool start(const Planes& planes, uint8_t rotation, const colour::Tone& tone, Memory& memory);

  uint32_t width() const { return width_; }  // presented
  uint32_t height() const { return height_; }

  // Presented row r, counted from the bottom, width() pixels; valid until the next call.
  const uint8_t* row(uint32_t r, Channels channels, Depth depth);

  // Presented rows 2 * pair and 2 * pair + 1, width() pixels each, straight into place.
  void convertPair(uint32_t pair, Channels channels, Depth depth, uint8_t* row0, uint8_t* row1);

 private:
  static constexpr uint32_t kTilePairs = 32;
  static constexpr uint32_t kTileLumaLines = 2 * kTilePairs;
  // A tile's chroma columns with a neighbour on either side, in whole blocks of 16.
  static constexpr uint32_t kTileChromaLines = kTilePairs + 16;
  void gatherTile(uint32_t firstPair);

  const Planes* planes_ = nullptr;
  const colour::Tone* tone_ = nullptr;
  uint8_t rotation_ = 0;
  uint32_t width_ = 0, height_ = 0;
  MemoryBlock block_;
  uint8_t* out_ = nullptr;    // the converted pair: presented row 2p, then 2p + 1
  uint8_t* luma_ = nullptr;   // the tile's luma columns as lines
  uint8_t* chroma_ = nullptr;  // per chroma plane, kTileChromaLines columns from chromaFirst_ on
  uint32_t tilePair_ = UINT32_MAX;  // first stored column pair of the tile gathered
  uint32_t chromaFirst_ = 0;
  uint32_t convertedPair_ = UINT32_MAX;
  Channels convertedChannels_ = Channels::BGR;
  Depth convertedDepth_ = Depth::Bytes;
};

}  // namespace pcd
