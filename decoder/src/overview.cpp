/*
 * Plans and draws a contact sheet in two steps that share an OverviewSheet. Planning reads the
 * thumbnail count, limits it to what the file holds and what fits, and picks the grid; drawing
 * needs that finished plan and a buffer of its size. It paints the background, then fetches one
 * thumbnail at a time into a single reused block, converts it pair by pair straight into its cell
 * and puts its number beneath. Positions are reckoned from the top and flipped to bottom-up
 * storage when addresses are formed.
 */
#include "overview.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "fetch.h"
#include "pcd/font.h"
#include "pcd/layout.h"
#include "pcd/level.h"
#include "progress.h"
#include "row_pair.h"

namespace pcd {

namespace {

constexpr LevelGeometry kThumbnail = geometry(Level::BaseOver16);
static_assert(kThumbnail.bytes() == layout::kThumbnailBytes, "a thumbnail is a Base/16 level");

// A cell: the thumbnail, the label's strip under it and the gap to the next cell; the sheet
// has the gap along its left and top edges too.
constexpr uint32_t kGap = 16;
constexpr uint32_t kDigitScale = 2;  // 10 x 14 pixel digits
constexpr uint32_t kLabelHeight = kGlyphHeight * kDigitScale + 6;
constexpr uint32_t kCellWidth = kThumbnail.width + kGap;
constexpr uint32_t kCellHeight = kThumbnail.height + kLabelHeight + kGap;
constexpr uint32_t kMaxSide = 32767;
// With 192 x 128 thumbnails a cell is 208 x 164, so 157 columns (32672 pixels with the left gap)
// and 199 rows (32652 with the top one) fit.
constexpr uint32_t kMaxColumns = (kMaxSide - kGap) / kCellWidth;
constexpr uint32_t kMaxRows = (kMaxSide - kGap) / kCellHeight;

// Grey levels whose 16-bit value, g * 257, is the byte g twice: one fill serves both depths.
constexpr uint8_t kBackground = 40;
constexpr uint8_t kInk = 200;

uint32_t sheetWidth(uint32_t columns) { return columns * kCellWidth + kGap; }
uint32_t sheetHeight(uint32_t rows) { return rows * kCellHeight + kGap; }

// Needs columns still 0, which marks that no grid has been taken yet, and a count from 1 to
// kMaxColumns * kMaxRows, so that at least one grid fits. On a tie the fewer columns stay.
void place(OverviewSheet& sheet) {
  const uint32_t count = sheet.shown;
  double best = 0;
  for (uint32_t columns = 1; columns <= std::min(count, kMaxColumns); ++columns) {
    const uint32_t rows = (count + columns - 1) / columns;
    if (rows > kMaxRows) continue;
    // The logarithm makes twice too wide as far off as twice too narrow. Six thumbnails in 3
    // columns give 640 x 344, about 0.22 away; 2 columns give 432 x 508, about 0.57.
    const double distance =
        std::fabs(std::log(static_cast<double>(sheetWidth(columns)) / sheetHeight(rows) / 1.5));
    if (sheet.columns == 0 || distance < best) {
      best = distance;
      sheet.columns = columns;
      sheet.rows = rows;
    }
  }
  sheet.width = sheetWidth(sheet.columns);
  sheet.height = sheetHeight(sheet.rows);
}

// Fills a rectangle of the sheet, in rows counted from its top, with one grey.
void fill(uint8_t* pixels, const OverviewSheet& sheet, size_t pixel, uint32_t x, uint32_t top, uint32_t width,
          uint32_t height, uint8_t grey) {
  for (uint32_t y = top; y < top + height; ++y) {
    const size_t row = sheet.height - 1 - y;
    std::memset(pixels + (row * sheet.width + x) * pixel, grey, size_t{width} * pixel);
  }
}

// The number centred in the label strip whose top left corner is (x, top).
void label(uint8_t* pixels, const OverviewSheet& sheet, size_t pixel, uint32_t x, uint32_t top, uint32_t number) {
  const std::string digits = std::to_string(number);
  const uint32_t textWidth = static_cast<uint32_t>(digits.size()) * kGlyphAdvance * kDigitScale - kDigitScale;
  uint32_t left = x + (kThumbnail.width - textWidth) / 2;
  const uint32_t textTop = top + (kLabelHeight - kGlyphHeight * kDigitScale) / 2;
  for (const char digit : digits) {
    for (uint32_t r = 0; r < kGlyphHeight; ++r) {
      for (uint32_t c = 0; c < kGlyphWidth; ++c) {
        // The leftmost dot is the highest of the row's kGlyphWidth bits; each set bit becomes a
        // square of kDigitScale pixels.
        if ((glyphRow(digit, r) >> (kGlyphWidth - 1 - c) & 1) == 0) continue;
        fill(pixels, sheet, pixel, left + c * kDigitScale, textTop + r * kDigitScale, kDigitScale, kDigitScale, kInk);
      }
    }
    left += kGlyphAdvance * kDigitScale;
  }
}

}  // namespace

Error planOverview(ByteSource& source, uint64_t fileSize, OverviewSheet& sheet) {
  uint8_t count[2];
  if (const Error error = fetch(source, fileSize, layout::kOverviewCount, count, sizeof count); error != Error::Ok) {
    return error;
  }
  sheet = OverviewSheet{};
  sheet.listed = uint32_t{count[0]} << 8 | count[1];
  if (sheet.listed == 0) return Error::EmptyOverview;
  // A file ending before the first thumbnail would wrap the unsigned subtraction; a thumbnail cut
  // short at the end is not counted.
  const uint64_t held = fileSize < layout::kFirstThumbnail ? 0 : (fileSize - layout::kFirstThumbnail) / layout::kThumbnailBytes;
  if (held == 0) return Error::Truncated;
  sheet.shown = static_cast<uint32_t>(std::min<uint64_t>({sheet.listed, held, uint64_t{kMaxColumns} * kMaxRows}));
  place(sheet);
  return Error::Ok;
}

Error drawOverview(ByteSource& source, uint64_t fileSize, const OverviewSheet& sheet, const colour::Tone& tone,
                   Depth depth, uint8_t* pixels, Memory& memory, ProgressMeter& meter) {
  const MemoryBlock thumbnail(memory, kThumbnail.bytes());
  if (!thumbnail) return Error::OutOfMemory;
  const size_t pixel = pixelBytes(depth);
  fill(pixels, sheet, pixel, 0, 0, sheet.width, sheet.height, kBackground);
  const uint32_t w = kThumbnail.width, half = w / 2, last = kThumbnail.pairs() - 1;
  for (uint32_t k = 0; k < sheet.shown; ++k) {
    const Error error = fetch(source, fileSize, layout::kFirstThumbnail + k * layout::kThumbnailBytes,
                              thumbnail.get(), kThumbnail.bytes());
    if (error != Error::Ok) return error;
    // With 3 columns, k = 7 is column 1, row 2: x = 16 + 208 = 224, top = 16 + 2 * 164 = 344.
    const uint32_t x = kGap + k % sheet.columns * kCellWidth, top = kGap + k / sheet.columns * kCellHeight;
    const auto pairAt = [&](uint32_t p) { return thumbnail.get() + size_t{p} * kThumbnail.pairBytes(); };
    for (uint32_t p = 0; p <= last; ++p) {
      // A pair is two luma rows of w bytes, then half a row of C1 and half of C2. The first and
      // last pairs stand in for their own missing neighbour.
      const uint8_t *above = pairAt(p == 0 ? 0 : p - 1), *here = pairAt(p), *below = pairAt(std::min(p + 1, last));
      const ChromaRows c1{above + 2 * w, here + 2 * w, below + 2 * w};
      const ChromaRows c2{above + 2 * w + half, here + 2 * w + half, below + 2 * w + half};
      // Stored rows top first; the sheet's rows bottom-up.
      const size_t row = sheet.height - 1 - (top + 2 * p);
      uint8_t* out0 = pixels + (row * sheet.width + x) * pixel;
      // The second row is one sheet row lower in memory; the label strip beneath the thumbnail
      // keeps that address inside the buffer.
      decodeRowPair(here, here + w, c1, c2, w, tone, depth, out0, out0 - size_t{sheet.width} * pixel, 1);
    }
    label(pixels, sheet, pixel, x, top + kThumbnail.height, k + 1);
    meter.advance(1);
  }
  return Error::Ok;
}

}  // namespace pcd
