// A Photo CD's files in one session's tree: PHOTO_CD/IMAGES/*.PCD in name order (letter case
// aside) and PHOTO_CD/OVERVIEW.PCD; each name matched in any letter case.
#pragma once

#include <string>
#include <vector>

#include "disc/SectorReader.h"
#include "disc/Volume.h"

namespace disc {

struct PhotoCdTree {
  std::vector<DiscFile> pictures;
  bool hasOverview = false;
  DiscFile overview;
  uint32_t overviewCount = 0;  // the pictures the overview has thumbnails of
  bool damaged = false;        // a record of PHOTO_CD or IMAGES could not be read
};

// "" with tree filled in, else why the tree is not a Photo CD's or cannot be read.
std::string readPhotoCdTree(SectorReader& reader, const Volume& volume, PhotoCdTree& tree);

}  // namespace disc
