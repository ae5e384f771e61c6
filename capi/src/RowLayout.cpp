#include "RowLayout.h"

#include <utility>

namespace photocd {

bool parseLayout(const photocd_layout& layout, pcd::PixelLayout& parsed) {
  switch (layout.channels) {
    case PHOTOCD_RGB: parsed.channels = pcd::Channels::RGB; break;
    case PHOTOCD_BGR: parsed.channels = pcd::Channels::BGR; break;
    case PHOTOCD_RGBA: parsed.channels = pcd::Channels::RGBA; break;
    default: return false;
  }
  if (layout.bits != 8 && layout.bits != 16) return false;
  parsed.depth = layout.bits == 8 ? pcd::Depth::Bytes : pcd::Depth::Words;
  parsed.rows = layout.bottom_up ? pcd::RowOrder::BottomUp : pcd::RowOrder::TopDown;
  return true;
}

// The core writes 16-bit samples little-endian, as the files it writes hold them; the caller
// reads native words, which on a big-endian processor are the bytes the other way round.
void wordsToNative(uint8_t* rows, size_t stride, uint32_t count, size_t rowBytes) {
  if (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) return;
  for (uint32_t row = 0; row < count; ++row) {
    uint8_t* line = rows + row * stride;
    for (size_t at = 0; at + 1 < rowBytes; at += 2) std::swap(line[at], line[at + 1]);
  }
}

}  // namespace photocd
