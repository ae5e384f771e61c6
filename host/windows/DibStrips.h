#pragma once
// The format module and our library read rows as a DIB holds them: bottom-up, B, G, R. A
// strip in the layout an output takes is read as the DIB rows it spans and laid out afresh
// where it was read, once, before the output sees it.
#include <cstdint>
#include <string>

#include "RowLayout.h"
#include "pcd/Depth.h"

// The DIB row (counted from the bottom) from which a strip of count rows from row on, in the
// layout's order, is read; false with the reason when the strip does not lie within the
// image's height rows.
bool dibStripStart(uint32_t row, uint32_t count, pcd::RowOrder order, uint32_t height, uint32_t& start,
                   std::string& error);

// A strip of count rows read from the DIB, width pixels of the depth each, stride bytes
// apart, in the layout: its rows in the other order for TopDown, red and blue swapped for
// RGB.
void layOutDibStrip(uint8_t* strip, uint32_t count, uint32_t stride, uint32_t width, pcd::Depth depth,
                    const RowLayout& layout);
