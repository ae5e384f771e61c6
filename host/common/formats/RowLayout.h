#pragma once
// How an output takes the rows read, at the conversion's depth: which row comes first, and
// the order of each pixel's three channels (B, G, R or R, G, B: no output has alpha). The
// reader lays them out so as it reads them.
#include "pcd/PixelLayout.h"

struct RowLayout {
  pcd::RowOrder rows;
  pcd::Channels channels;
};
