// Output pixels of 8 or 16 bits a channel: B, G, R bytes, or B, G, R little-endian words.
#pragma once

#include <cstdint>

namespace pcd {

enum class Depth : uint8_t { Bytes, Words };

constexpr uint32_t pixelBytes(Depth depth) { return depth == Depth::Bytes ? 3 : 6; }

}  // namespace pcd
