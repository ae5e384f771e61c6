#pragma once
// Our PCDLIB32.dll's turning of the next overview's thumbnails (ThumbnailTurns.h), looked up by
// ordinal in the PCDLIB32.dll in the process. Other implementations of the library lack the
// export; their overviews keep their thumbnails as stored.
#include <cstdint>
#include <vector>

#include "ThumbnailTurns.h"

class LibraryTurns {
 public:
  // Binds to the export of the PCDLIB32.dll in the process, when it has one.
  void bind();
  // For the calling thread's next open; nothing when codes is empty.
  void turnNextOverview(const std::vector<uint8_t>& codes) const;

 private:
  PcdLibTurnThumbnailsFunction function_ = nullptr;
};
