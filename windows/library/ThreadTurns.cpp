#include "ThreadTurns.h"

#include <new>

#include "ThumbnailTurns.h"

namespace {

thread_local std::vector<uint8_t> pendingTurns;

}  // namespace

std::vector<uint8_t> takeThumbnailTurns() {
  std::vector<uint8_t> turns;
  turns.swap(pendingTurns);
  return turns;
}

void __cdecl PcdLibTurnThumbnails(const uint8_t* codes, uint32_t count) {
  try {
    pendingTurns.assign(codes, codes + (codes ? count : 0));
  } catch (const std::bad_alloc&) {
    // Without room for them the thumbnails stay as stored.
    pendingTurns.clear();
  }
}
