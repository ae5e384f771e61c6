#pragma once
// pcd2bmp --info on a disc image: the layout found (its kind, each track's sectors, mode,
// session, start and file), each session's start and how many pictures its tree holds, the
// disc's volume identifier and dates, and each file of its tree with its size and the
// count of its damaged sectors, every sector of each checked on threads files at a time.
#include <string>

#include "disc/DiscImage.h"

std::string describeDiscImage(const disc::DiscImage& image, const std::string& path, unsigned threads);
