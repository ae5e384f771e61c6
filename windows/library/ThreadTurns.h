#pragma once
// The per-thread codes behind PcdLibTurnThumbnails (ThumbnailTurns.h): set by the host, taken
// by the thread's next open.
#include <cstdint>
#include <vector>

// The calling thread's codes, which it then no longer holds; empty when it holds none.
std::vector<uint8_t> takeThumbnailTurns();
