#include "TestCard.h"

#include <algorithm>
#include <cstddef>

#include "pcd/Font.h"

using pcd::glyphRow;
using pcd::kGlyphAdvance;
using pcd::kGlyphHeight;
using pcd::kGlyphWidth;
using pcd::writer::RgbImage;

namespace {

struct Colour {
  uint8_t r, g, b;
};

// Columns x0..x1-1, rows y0..y1-1.
struct Area {
  uint32_t x0, y0, x1, y1;
  uint32_t width() const { return x1 - x0; }
  uint32_t height() const { return y1 - y0; }
  Area inset(uint32_t by) const { return {x0 + by, y0 + by, x1 - by, y1 - by}; }
};

constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0};
constexpr Colour kMidGrey{128, 128, 128};
constexpr Colour kZenith{28, 78, 168};
constexpr Colour kHorizon{196, 218, 236};
// 75 % bars in the usual order; full-strength blue would clip the blue chroma.
constexpr Colour kBars[] = {{191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                            {191, 0, 191},   {191, 0, 0},   {0, 0, 191},   {0, 0, 0}};
constexpr Colour kSkinTones[] = {
    {250, 220, 195}, {234, 192, 160}, {198, 140, 105}, {160, 105, 70}, {100, 62, 42}};
// Every patch edge lies on a grid of 8 units, a unit being 1 pixel at Base size and 4 at
// 16Base, so that each level down to Base/16 gets the same patches.
constexpr uint32_t kGrid = 8;

uint8_t mix(uint8_t from, uint8_t to, uint32_t step, uint32_t steps) {
  return static_cast<uint8_t>((from * (steps - step) + to * step + steps / 2) / steps);
}

Colour mix(Colour from, Colour to, uint32_t step, uint32_t steps) {
  return {mix(from.r, to.r, step, steps), mix(from.g, to.g, step, steps),
          mix(from.b, to.b, step, steps)};
}

void put(RgbImage& image, uint32_t x, uint32_t y, Colour colour) {
  uint8_t* pixel = image.at(x, y);
  pixel[0] = colour.r;
  pixel[1] = colour.g;
  pixel[2] = colour.b;
}

template <typename Paint>
void paint(RgbImage& image, const Area& area, Paint colourAt) {
  for (uint32_t y = area.y0; y < area.y1; ++y)
    for (uint32_t x = area.x0; x < area.x1; ++x)
      put(image, x, y, colourAt(x - area.x0, y - area.y0));
}

void fill(RgbImage& image, const Area& area, Colour colour) {
  paint(image, area, [&](uint32_t, uint32_t) { return colour; });
}

// The cell (column, row) of a grid of columns x rows over area, on the grid of `grid` pixels.
Area cell(const Area& area, uint32_t column, uint32_t row, uint32_t columns, uint32_t rows, uint32_t grid) {
  const uint32_t w = area.width() / columns / grid * grid, h = area.height() / rows / grid * grid;
  return {area.x0 + column * w, area.y0 + row * h, area.x0 + (column + 1) * w,
          area.y0 + (row + 1) * h};
}

// An F in the sky's top left corner: wrong under any turn or mirror.
void paintOrientationMark(RgbImage& image, const Area& sky, uint32_t unit) {
  const uint32_t x = sky.x0 + 16 * unit, y = sky.y0 + 16 * unit;
  fill(image, {x, y, x + 8 * unit, y + 64 * unit}, kWhite);
  fill(image, {x, y, x + 40 * unit, y + 8 * unit}, kWhite);
  fill(image, {x, y + 24 * unit, x + 32 * unit, y + 32 * unit}, kWhite);
}

// Text from (x, y), its dots `dot` pixels square.
void paintText(RgbImage& image, uint32_t x, uint32_t y, uint32_t dot, const char* text) {
  for (; *text != '\0'; ++text, x += kGlyphAdvance * dot) {
    for (uint32_t r = 0; r < kGlyphHeight; ++r) {
      for (uint32_t c = 0; c < kGlyphWidth; ++c) {
        if ((glyphRow(*text, r) >> (kGlyphWidth - 1 - c) & 1) == 0) continue;
        const uint32_t left = x + c * dot, top = y + r * dot;
        if (left + dot <= image.width && top + dot <= image.height) fill(image, {left, top, left + dot, top + dot}, kWhite);
      }
    }
  }
}

// Three lines of print beside the F, each half the height of the one above: at 16Base the
// last is 7 pixels high, and only that level holds it legibly.
void paintPrint(RgbImage& image, const Area& sky, uint32_t unit) {
  const uint32_t x = sky.x0 + 72 * unit;
  uint32_t y = sky.y0 + 16 * unit;
  const struct {
    uint32_t dot;
    const char* text;
  } kLines[] = {{unit, "PHOTO CD TEST CARD"},
                {std::max(unit / 2, 1u), "HALF THE SIZE: SHARP FROM 4BASE UP"},
                {std::max(unit / 4, 1u), "A QUARTER: THESE DOTS ARE 1 PIXEL, ONLY 16BASE HOLDS THEM"}};
  for (const auto& line : kLines) {
    paintText(image, x, y, line.dot, line.text);
    y += (kGlyphHeight + 3) * line.dot;
  }
}

void paintBars(RgbImage& image, const Area& band) {
  constexpr uint32_t kCount = sizeof kBars / sizeof kBars[0];
  paint(image, band, [&](uint32_t x, uint32_t) { return kBars[x * kCount / band.width()]; });
}

void paintSkin(RgbImage& image, const Area& band) {
  constexpr uint32_t kSpans = sizeof kSkinTones / sizeof kSkinTones[0] - 1;
  paint(image, band, [&](uint32_t x, uint32_t) {
    const uint32_t at = x * kSpans * 64 / band.width();  // 64 steps per span
    return mix(kSkinTones[at / 64], kSkinTones[at / 64 + 1], at % 64, 64);
  });
}

// Black and white lines of periods 2 (the finest a grid of pixels holds), 4 and 8 pixels,
// so that at 16Base the 2-pixel period needs every 16Base sample and the 8-pixel one is the
// finest Base holds; upright lines in the top row of patches, level ones in the bottom row.
void paintLines(RgbImage& image, const Area& area, uint32_t unit) {
  fill(image, area, kMidGrey);
  for (uint32_t column = 0; column < 3; ++column) {
    const uint32_t period = 2u << column;
    for (uint32_t row = 0; row < 2; ++row) {
      const Area patch = cell(area, column, row, 3, 2, kGrid * unit).inset(kGrid / 2 * unit);
      paint(image, patch, [&](uint32_t x, uint32_t y) {
        const uint32_t across = row == 0 ? x : y;
        return across % period < period / 2 + period % 2 ? kWhite : kBlack;
      });
    }
  }
}

// Neutral patches from below to far above reference white on black; the brighter ones
// must all show as clean white, never wrap round to dark.
void paintHighlights(TestCard& card, const Area& area, uint32_t unit) {
  fill(card.picture, area, kBlack);
  constexpr uint32_t kCount = sizeof kHighlightCodes;
  for (uint32_t i = 0; i < kCount; ++i) {
    const Area patch = cell(area, i % 3, i / 3, 3, 2, kGrid * unit).inset(kGrid * unit);
    fill(card.picture, patch, kWhite);
    fill(card.highlights, patch, Colour{kHighlightCodes[i], 1, 0});
  }
}

void paintRamp(RgbImage& image, const Area& band) {
  paint(image, band,
        [&](uint32_t x, uint32_t) { return mix(kBlack, kWhite, x, band.width() - 1); });
}

uint32_t rowAt(uint32_t height, uint32_t percent, uint32_t grid) { return height * percent / 100 / grid * grid; }

}  // namespace

TestCard paintTestCard(uint32_t width, uint32_t height) {
  TestCard card{RgbImage(width, height), RgbImage(width, height)};
  const uint32_t unit = std::max(std::min(width, height) / 512, 1u), grid = kGrid * unit;
  const uint32_t barsTop = rowAt(height, 30, grid), skinTop = rowAt(height, 45, grid),
                 detailTop = rowAt(height, 60, grid), rampTop = rowAt(height, 94, grid);
  const Area sky{0, 0, width, barsTop};
  paint(card.picture, sky,
        [&](uint32_t, uint32_t y) { return mix(kZenith, kHorizon, y, sky.height() - 1); });
  paintOrientationMark(card.picture, sky, unit);
  paintPrint(card.picture, sky, unit);
  paintBars(card.picture, {0, barsTop, width, skinTop});
  paintSkin(card.picture, {0, skinTop, width, detailTop});
  paintLines(card.picture, {0, detailTop, width / 2 / grid * grid, rampTop}, unit);
  paintHighlights(card, {width / 2 / grid * grid, detailTop, width, rampTop}, unit);
  paintRamp(card.picture, {0, rampTop, width, height});
  return card;
}
