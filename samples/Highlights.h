#pragma once
// Stores luma codes above what the writer's RGB input can express (display white is code
// 188; real image pacs hold highlights up to 255) into already encoded levels.
#include "pcd/Writer.h"

// marks is the TestCard::highlights picture turned to the stored orientation (3072 x 2048).
// Marked areas must lie on the 32-pixel grid, so that each level gets the same patches.
void storeHighlights(const pcd::writer::RgbImage& marks, pcd::writer::FullLevels& levels);
