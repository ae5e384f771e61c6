// How a read lays out the pixels it writes: which row comes first, each pixel's channels in
// memory order, and their depth. The rows our library hands its callers, like a Windows
// DIB, are dibLayout's: bottom-up B, G, R; image encoders mostly take the top row first,
// red first.
#pragma once

#include <cstdint>

#include "pcd/Depth.h"

namespace pcd {

// The order in which a read counts rows: from the bottom of the upright picture, or from its
// top.
enum class RowOrder : uint8_t { BottomUp, TopDown };

// Each pixel's channels from its lowest address up. An alpha channel is opaque: 0xFF, or
// 0xFFFF at 16 bits.
enum class Channels : uint8_t { BGR, RGB, RGBA, BGRA };
constexpr uint32_t kChannelOrders = 4;

constexpr bool hasAlpha(Channels channels) { return channels == Channels::RGBA || channels == Channels::BGRA; }
constexpr bool redFirst(Channels channels) { return channels == Channels::RGB || channels == Channels::RGBA; }

// Which of blue (0), green (1), red (2) and alpha (3) a pixel's channel i is.
constexpr uint32_t channelAt(Channels channels, uint32_t i) {
  return i == 1 || i == 3 ? i : (i == 0) == redFirst(channels) ? 2 : 0;
}

struct PixelLayout {
  RowOrder rows = RowOrder::BottomUp;
  Channels channels = Channels::BGR;
  Depth depth = Depth::Bytes;
};

constexpr uint32_t pixelBytes(Channels channels, Depth depth) {
  return (hasAlpha(channels) ? 4 : 3) * (depth == Depth::Bytes ? 1 : 2);
}
constexpr uint32_t pixelBytes(const PixelLayout& layout) { return pixelBytes(layout.channels, layout.depth); }

// Bottom-up rows of B, G, R bytes or 16-bit little-endian words: our library's reads.
constexpr PixelLayout dibLayout(Depth depth) { return {RowOrder::BottomUp, Channels::BGR, depth}; }

}  // namespace pcd
