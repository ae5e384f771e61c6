#include "RowLayout.h"

namespace photocd {

// The core's 16-bit words are little-endian; the caller's are native.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "16-bit samples are handed on as the core writes them");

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

}  // namespace photocd
