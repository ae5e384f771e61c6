#pragma once
// A 5 x 7 dot font of capitals, digits and a few signs: the numbers under an overview's
// thumbnails, and the fine print of the samples' test card.
#include <cstdint>

namespace pcd {

constexpr uint32_t kGlyphWidth = 5;
constexpr uint32_t kGlyphHeight = 7;
constexpr uint32_t kGlyphAdvance = kGlyphWidth + 1;

// Row r (0 at the top) of the character's glyph, bit 4 the leftmost dot; a character
// without a glyph is blank.
uint8_t glyphRow(char c, uint32_t r);

}  // namespace pcd
