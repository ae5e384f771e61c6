// Closed-loop coding of 4Base and 16Base: each level's residuals are taken against the
// prediction a reader makes from the level below as the reader has rebuilt it, so that
// what is lost to clipping at one level is seen, and made good where it can be, by the next.
#pragma once

#include <vector>

#include "CodeTable.h"
#include "LevelStream.h"
#include "pcd/Writer.h"

namespace pcd::writer {

// A coded level as written: the residual planes, the table of each, and the planes a reader
// rebuilds from them.
struct CodedLevel {
  std::vector<ResidualPlane> residuals;  // Y, then C1 and C2 where the level codes chroma
  std::vector<CodeTable> tables;         // one per residual plane
  Planes decoded;
};

// 4Base over the stored Base: luma residuals, one table of at most 253 entries; chroma is the
// interpolated Base chroma alone.
CodedLevel encodeFourBase(const Planes& base, const Planes& target);

// 16Base over the decoded 4Base: residuals in all three planes, tables of at most 767 entries
// together.
CodedLevel encodeSixteenBase(const Planes& fourBase, const Planes& target);

}  // namespace pcd::writer
