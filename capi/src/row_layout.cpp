/*
 * Checks the caller's layout once, then copies pixels a row at a time into its channel order.
 * arrangeRow picks the sample type and channel count per row, so the pixel loop works with
 * constant sizes. Stride and row order are only recorded here; whoever calls arrangeRow must
 * choose the line out points to.
 */
#include "row_layout.h"

#include <cstring>

namespace photocd {

namespace {

// The core's 16-bit words are little-endian; the caller's are native.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "16-bit samples are handed on as the core writes them");

template <typename Sample, int channels>
void arrange(const uint8_t* from, uint32_t width, bool swapRedBlue, uint8_t* to) {
  // 255 for bytes, 65535 for words; the cast drops the upper bits that promotion to int adds.
  constexpr Sample opaque = static_cast<Sample>(~Sample{0});
  for (uint32_t x = 0; x < width; ++x) {
    Sample bgr[3];
    // Copied through memcpy because neither row need be aligned for 16-bit samples.
    std::memcpy(bgr, from + size_t{x} * sizeof bgr, sizeof bgr);
    Sample pixel[channels];
    pixel[0] = swapRedBlue ? bgr[2] : bgr[0];
    pixel[1] = bgr[1];
    pixel[2] = swapRedBlue ? bgr[0] : bgr[2];
    if constexpr (channels == 4) pixel[3] = opaque;
    std::memcpy(to + size_t{x} * sizeof pixel, pixel, sizeof pixel);
  }
}

}  // namespace

// All checks come before the first assignment, so parsed is untouched on failure.
bool parseLayout(const photocd_layout& layout, RowLayout& parsed) {
  if (layout.channels < PHOTOCD_RGB || layout.channels > PHOTOCD_RGBA) return false;
  if (layout.bits != 8 && layout.bits != 16) return false;
  parsed.channels = static_cast<photocd_channels>(layout.channels);
  parsed.depth = layout.bits == 8 ? pcd::Depth::Bytes : pcd::Depth::Words;
  parsed.bottomUp = layout.bottom_up != 0;
  parsed.stride = layout.stride;
  return true;
}

void arrangeRow(const uint8_t* bgr, uint32_t width, const RowLayout& layout, uint8_t* out) {
  // RGBA starts with red too: B,G,R bytes 10, 20, 30 become 30, 20, 10, 255.
  const bool swap = layout.channels != PHOTOCD_BGR;
  const bool alpha = layout.channels == PHOTOCD_RGBA;
  if (layout.depth == pcd::Depth::Bytes) {
    alpha ? arrange<uint8_t, 4>(bgr, width, swap, out) : arrange<uint8_t, 3>(bgr, width, swap, out);
  } else {
    alpha ? arrange<uint16_t, 4>(bgr, width, swap, out) : arrange<uint16_t, 3>(bgr, width, swap, out);
  }
}

}  // namespace photocd
