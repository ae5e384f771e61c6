#include "Overview.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "Fetch.h"
#include "pcd/Font.h"
#include "pcd/Layout.h"
#include "pcd/Level.h"
#include "Placement.h"
#include "Progress.h"
#include "RowPair.h"

namespace pcd {

namespace {

constexpr LevelGeometry kThumbnail = geometry(Level::BaseOver16);
static_assert(kThumbnail.bytes() == layout::kThumbnailBytes, "a thumbnail is a Base/16 level");

// A cell: the thumbnail's room, the label's strip under it and the gap to the next cell; the
// sheet has the gap along its left and top edges too.
constexpr uint32_t kGap = 16;
constexpr uint32_t kDigitScale = 2;  // 10 x 14 pixel digits
constexpr uint32_t kLabelHeight = kGlyphHeight * kDigitScale + 6;
constexpr uint32_t kCellWidth = kThumbnail.width + kGap;
constexpr uint32_t kMaxSide = 32767;
constexpr uint32_t kMaxColumns = (kMaxSide - kGap) / kCellWidth;

uint32_t cellHeight(const OverviewSheet& sheet) { return sheet.roomHeight + kLabelHeight + kGap; }
uint32_t maxRows(const OverviewSheet& sheet) { return (kMaxSide - kGap) / cellHeight(sheet); }

// Grey levels whose 16-bit value, g * 257, is the byte g twice: one fill serves both depths.
constexpr uint8_t kBackground = 40;
constexpr uint8_t kInk = 200;

// One grey pixel of the sheet's layout, its alpha opaque.
struct GreyPixel {
  uint8_t bytes[8];
  size_t size;
};

GreyPixel greyPixel(uint8_t grey, Channels channels, Depth depth) {
  GreyPixel pixel{{}, pixelBytes(channels, depth)};
  std::memset(pixel.bytes, grey, pixel.size);
  if (hasAlpha(channels)) std::memset(pixel.bytes + pixel.size / 4 * 3, 0xFF, pixel.size / 4);
  return pixel;
}

uint32_t sheetWidth(uint32_t columns) { return columns * kCellWidth + kGap; }
uint32_t sheetHeight(const OverviewSheet& sheet, uint32_t rows) { return rows * cellHeight(sheet) + kGap; }

// The columns and rows of the shown thumbnails, as few as fit, the sheet as near 3:2 as they
// allow.
void place(OverviewSheet& sheet) {
  sheet.shown = std::min(sheet.shown, kMaxColumns * maxRows(sheet));
  const uint32_t count = sheet.shown;
  double best = 0;
  sheet.columns = sheet.rows = 0;
  for (uint32_t columns = 1; columns <= std::min(count, kMaxColumns); ++columns) {
    const uint32_t rows = (count + columns - 1) / columns;
    if (rows > maxRows(sheet)) continue;
    const double distance =
        std::fabs(std::log(static_cast<double>(sheetWidth(columns)) / sheetHeight(sheet, rows) / 1.5));
    if (sheet.columns == 0 || distance < best) {
      best = distance;
      sheet.columns = columns;
      sheet.rows = rows;
    }
  }
  sheet.width = sheetWidth(sheet.columns);
  sheet.height = sheetHeight(sheet, sheet.rows);
}

// Where thumbnail k's room starts: its left column and its top row, counted from the top.
void roomOf(const OverviewSheet& sheet, uint32_t k, uint32_t& x, uint32_t& top) {
  x = kGap + k % sheet.columns * kCellWidth;
  top = kGap + k / sheet.columns * cellHeight(sheet);
}

// Fills a rectangle of the sheet, in rows counted from its top, with one grey: its first row
// pixel by pixel, the others as copies of it.
void fill(uint8_t* pixels, const OverviewSheet& sheet, uint32_t x, uint32_t top, uint32_t width, uint32_t height,
          const GreyPixel& grey) {
  const auto rowAt = [&](uint32_t y) { return pixels + ((sheet.height - 1 - y) * size_t{sheet.width} + x) * grey.size; };
  uint8_t* first = rowAt(top);
  for (uint32_t i = 0; i < width; ++i) std::memcpy(first + i * grey.size, grey.bytes, grey.size);
  for (uint32_t y = top + 1; y < top + height; ++y) std::memcpy(rowAt(y), first, width * grey.size);
}

// The number centred in the label strip whose top left corner is (x, top).
void label(uint8_t* pixels, const OverviewSheet& sheet, const GreyPixel& ink, uint32_t x, uint32_t top,
           uint32_t number) {
  const std::string digits = std::to_string(number);
  const uint32_t textWidth = static_cast<uint32_t>(digits.size()) * kGlyphAdvance * kDigitScale - kDigitScale;
  uint32_t left = x + (kThumbnail.width - textWidth) / 2;
  const uint32_t textTop = top + (kLabelHeight - kGlyphHeight * kDigitScale) / 2;
  for (const char digit : digits) {
    for (uint32_t r = 0; r < kGlyphHeight; ++r) {
      for (uint32_t c = 0; c < kGlyphWidth; ++c) {
        if ((glyphRow(digit, r) >> (kGlyphWidth - 1 - c) & 1) == 0) continue;
        fill(pixels, sheet, left + c * kDigitScale, textTop + r * kDigitScale, kDigitScale, kDigitScale, ink);
      }
    }
    left += kGlyphAdvance * kDigitScale;
  }
}

}  // namespace

Error planOverview(ByteSource& source, uint64_t fileSize, OverviewSheet& sheet) {
  uint8_t count[layout::kOverviewCountBytes];
  if (const Error error = fetch(source, fileSize, layout::kOverviewCount, count, sizeof count); error != Error::Ok) {
    return error;
  }
  sheet = OverviewSheet{};
  sheet.listed = layout::overviewCount(count);
  if (sheet.listed == 0) return Error::EmptyOverview;
  const uint64_t held = fileSize < layout::kFirstThumbnail ? 0 : (fileSize - layout::kFirstThumbnail) / layout::kThumbnailBytes;
  if (held == 0) return Error::Truncated;
  sheet.shown = static_cast<uint32_t>(std::min<uint64_t>(sheet.listed, held));
  place(sheet);
  return Error::Ok;
}

Error turnThumbnails(OverviewSheet& sheet, const uint8_t* codes, size_t count) {
  const size_t given = std::min<size_t>(count, sheet.shown);
  const bool turned = std::any_of(codes, codes + given, [](uint8_t code) { return (code & 3) != 0; });
  sheet.turns.reset();
  if (turned) {
    sheet.turns.reset(new (std::nothrow) uint8_t[sheet.shown]());
    if (!sheet.turns) return Error::OutOfMemory;
    for (size_t k = 0; k < given; ++k) sheet.turns[k] = codes[k] & 3;
  }
  const bool quarter = std::any_of(codes, codes + given, [](uint8_t code) { return (code & 1) != 0; });
  sheet.roomHeight = quarter ? kThumbnail.width : kThumbnail.height;
  place(sheet);
  return Error::Ok;
}

Error drawOverview(ByteSource& source, uint64_t fileSize, const OverviewSheet& sheet, const colour::Tone& tone,
                   Channels channels, Depth depth, uint8_t* pixels, Memory& memory, ProgressMeter& meter) {
  const MemoryBlock thumbnail(memory, kThumbnail.bytes());
  if (!thumbnail) return Error::OutOfMemory;
  const size_t pixel = pixelBytes(channels, depth);
  fill(pixels, sheet, 0, 0, sheet.width, sheet.height, greyPixel(kBackground, channels, depth));
  const uint32_t w = kThumbnail.width, half = w / 2, last = kThumbnail.pairs() - 1;
  for (uint32_t k = 0; k < sheet.shown; ++k) {
    const Error error = fetch(source, fileSize, layout::kFirstThumbnail + k * layout::kThumbnailBytes,
                              thumbnail.get(), kThumbnail.bytes());
    if (error != Error::Ok) return error;
    uint32_t x = 0, room = 0;
    roomOf(sheet, k, x, room);
    const uint32_t top = room + (sheet.roomHeight - kThumbnail.height) / 2;
    const auto pairAt = [&](uint32_t p) { return thumbnail.get() + size_t{p} * kThumbnail.pairBytes(); };
    for (uint32_t p = 0; p <= last; ++p) {
      const uint8_t *above = pairAt(p == 0 ? 0 : p - 1), *here = pairAt(p), *below = pairAt(std::min(p + 1, last));
      const ChromaRows c1{above + 2 * w, here + 2 * w, below + 2 * w};
      const ChromaRows c2{above + 2 * w + half, here + 2 * w + half, below + 2 * w + half};
      // Stored rows top first; the sheet's rows bottom-up.
      const size_t row = sheet.height - 1 - (top + 2 * p);
      uint8_t* out0 = pixels + (row * sheet.width + x) * pixel;
      decodeRowPair(here, here + w, c1, c2, w, tone, channels, depth, out0, out0 - size_t{sheet.width} * pixel, 1);
    }
    label(pixels, sheet, greyPixel(kInk, channels, depth), x, room + sheet.roomHeight, k + 1);
    meter.advance(1);
  }
  return Error::Ok;
}

Error turnDrawnThumbnails(const OverviewSheet& sheet, size_t pixelBytes, uint8_t* pixels, Memory& memory) {
  if (!sheet.turns) return Error::Ok;
  const uint32_t w = kThumbnail.width, h = kThumbnail.height;
  const MemoryBlock stored(memory, size_t{w} * h * pixelBytes);
  if (!stored) return Error::OutOfMemory;
  // The sheet's pixel at (x, y), y counted from the top; the top left corner is background.
  const auto at = [&](uint32_t x, uint32_t y) {
    return pixels + ((sheet.height - 1 - y) * size_t{sheet.width} + x) * pixelBytes;
  };
  const uint8_t* background = at(0, 0);
  for (uint32_t k = 0; k < sheet.shown; ++k) {
    const uint8_t code = sheet.turns[k];
    if (code == 0) continue;
    uint32_t x = 0, room = 0;
    roomOf(sheet, k, x, room);
    const uint32_t top = room + (sheet.roomHeight - h) / 2;
    for (uint32_t y = 0; y < h; ++y) {
      std::memcpy(stored.get() + size_t{y} * w * pixelBytes, at(x, top + y), size_t{w} * pixelBytes);
      for (uint32_t c = 0; c < w; ++c) std::memcpy(at(x + c, top + y), background, pixelBytes);
    }
    // Turned, the thumbnail is shownWidth x shownHeight, centred in its room; Placement counts
    // its rows from the bottom.
    const bool quarter = (code & 1) != 0;
    const uint32_t shownWidth = quarter ? h : w, shownHeight = quarter ? w : h;
    const uint32_t left = x + (w - shownWidth) / 2, shownTop = room + (sheet.roomHeight - shownHeight) / 2;
    const Placement place = placeStored(code, w, h);
    for (uint32_t y = 0; y < h; ++y) {
      for (uint32_t c = 0; c < w; ++c) {
        const auto shown = static_cast<size_t>(place.origin + static_cast<ptrdiff_t>(c) * place.columnStep +
                                               static_cast<ptrdiff_t>(y) * place.rowStep);
        const uint32_t row = shownHeight - 1 - static_cast<uint32_t>(shown / shownWidth);
        std::memcpy(at(left + static_cast<uint32_t>(shown % shownWidth), shownTop + row),
                    stored.get() + (size_t{y} * w + c) * pixelBytes, pixelBytes);
      }
    }
  }
  return Error::Ok;
}

}  // namespace pcd
