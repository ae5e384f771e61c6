#pragma once
// The synthetic test card of the bundled samples, painted upright at Base size (768 x 512)
// or full size (3072 x 2048), or either turned: sky with an orientation mark and print,
// colour bars, skin tones, fine lines, highlights, a grey ramp.
#include <cstdint>

#include "pcd/Writer.h"

struct TestCard {
  pcd::writer::RgbImage picture;
  // Luma codes above what RGB input can reach, for the highlight patches: where channel 1
  // is non-zero, channel 0 is the luma code to store and the chroma is neutral. Kept as a
  // picture so that it is turned to the stored orientation like the picture itself.
  pcd::writer::RgbImage highlights;
};

TestCard paintTestCard(uint32_t width, uint32_t height);

// Luma codes of the highlight wedge, darkest first; 182 is reference white.
constexpr uint8_t kHighlightCodes[] = {150, 166, 182, 200, 225, 255};
