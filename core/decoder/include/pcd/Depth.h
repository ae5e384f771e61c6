// Samples of 8 or 16 bits a channel: bytes, or little-endian 16-bit words.
#pragma once

#include <cstdint>

namespace pcd {

enum class Depth : uint8_t { Bytes, Words };

// The bytes of a pixel of three channels (PixelLayout.h has those of every layout).
constexpr uint32_t pixelBytes(Depth depth) { return depth == Depth::Bytes ? 3 : 6; }

}  // namespace pcd
