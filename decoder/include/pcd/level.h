// The three uncompressed resolution levels every image pac holds, where they sit in the
// file, and the names our library's setting uses for them.
#pragma once

#include <cstdint>

namespace pcd {

// Named after the setting strings: Base16 is Base/16, Base4 is Base/4.
enum class Level : uint8_t { Base16, Base4, Base };

struct LevelGeometry {
  uint32_t width;   // stored size, always landscape
  uint32_t height;
  uint32_t offset;  // file offset of the first row pair

  // Per pair of luma rows: two rows of Y, then half a row each of C1 and C2.
  constexpr uint32_t pairBytes() const { return 3 * width; }
  constexpr uint32_t pairs() const { return height / 2; }
  constexpr uint32_t bytes() const { return pairs() * pairBytes(); }
  constexpr uint64_t end() const { return uint64_t{offset} + bytes(); }
};

constexpr LevelGeometry geometry(Level level) {
  switch (level) {
    case Level::Base16: return {192, 128, 0x2000};
    case Level::Base4: return {384, 256, 0xB800};
    case Level::Base: break;
  }
  return {768, 512, 0x30000};
}

static_assert(geometry(Level::Base16).end() <= geometry(Level::Base4).offset, "levels overlap");
static_assert(geometry(Level::Base4).end() <= geometry(Level::Base).offset, "levels overlap");
static_assert(geometry(Level::Base).end() == 0xC0000, "the three levels end at 786 432 bytes");

// Accepts "base", "base4" and "base16" in any letter case; false (level untouched) otherwise.
bool parseLevel(const char* text, Level& level);

}  // namespace pcd
