// The decoder core's fuzz target, shared by the libFuzzer entry point and the plain replay
// program. It opens the input as an image pac, reads the rectangles its control bytes ask
// for (controls.h) and aborts when the decoder breaks one of its promises: an open that
// succeeds or fails against the file's own header and length, the upright size, the status
// of each read, bytes written outside what a read may write, rows that differ from a read
// of the whole level, a turned level that is not the stored one turned, progress out of
// order, and a failure that is not sticky.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pcd::fuzz {

void runImagePac(const uint8_t* data, size_t size);

}  // namespace pcd::fuzz
