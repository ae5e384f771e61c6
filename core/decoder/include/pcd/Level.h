// The resolution levels of an image pac, where the three uncompressed ones sit in the file,
// and the names our library's setting uses for them.
#pragma once

#include <cstdint>

namespace pcd {

// From the smallest up: Base/16 and Base/4 (192 x 128 and 384 x 256), then Base (768 x 512);
// FourBase (1536 x 1024) and SixteenBase (3072 x 2048) are coded as residuals over the
// level below, and present only where the file offers them.
enum class Level : uint8_t { BaseOver16, BaseOver4, Base, FourBase, SixteenBase };

constexpr bool isCoded(Level level) { return level == Level::FourBase || level == Level::SixteenBase; }

// Stored size of any level, always landscape.
struct LevelSize {
  uint32_t width;
  uint32_t height;
};

constexpr LevelSize levelSize(Level level) {
  switch (level) {
    case Level::BaseOver16: return {192, 128};
    case Level::BaseOver4: return {384, 256};
    case Level::Base: return {768, 512};
    case Level::FourBase: return {1536, 1024};
    case Level::SixteenBase: break;
  }
  return {3072, 2048};
}

// Where an uncompressed level is stored: top to bottom, in pairs of luma rows.
struct LevelGeometry {
  uint32_t width;
  uint32_t height;
  uint32_t offset;  // file offset of the first row pair

  // Per pair of luma rows: two rows of Y, then half a row each of C1 and C2.
  constexpr uint32_t pairBytes() const { return 3 * width; }
  constexpr uint32_t pairs() const { return height / 2; }
  constexpr uint32_t bytes() const { return pairs() * pairBytes(); }
  constexpr uint64_t end() const { return uint64_t{offset} + bytes(); }
};

// For Base/16, Base/4 and Base; a coded level has no fixed place and gets Base's.
constexpr LevelGeometry geometry(Level level) {
  const LevelSize size = levelSize(isCoded(level) ? Level::Base : level);
  switch (level) {
    case Level::BaseOver16: return {size.width, size.height, 0x2000};
    case Level::BaseOver4: return {size.width, size.height, 0xB800};
    default: break;
  }
  return {size.width, size.height, 0x30000};
}

static_assert(geometry(Level::BaseOver16).end() <= geometry(Level::BaseOver4).offset, "levels overlap");
static_assert(geometry(Level::BaseOver4).end() <= geometry(Level::Base).offset, "levels overlap");
static_assert(geometry(Level::Base).end() == 0xC0000, "the three levels end at 786 432 bytes");

// The setting's names, in any letter case: "base16", "base4", "base", "4base", "16base",
// and "max" for the highest level (SixteenBase, which falls back to what a file offers).
// False, level untouched, for anything else.
bool parseLevel(const char* text, Level& level);

// The names parseLevel takes, separated by ", ", for messages.
const char* levelNames();

// The setting's name of a level: "base16" ... "16base".
const char* levelName(Level level);

}  // namespace pcd
