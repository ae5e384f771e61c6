#pragma once
// What the decoder core itself makes of an image pac: the rows the host's BMP must hold.
#include <cstdint>
#include <string>
#include <vector>

#include "pcd/level.h"

struct CoreImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rows;  // bottom-up B,G,R rows, each padded to a multiple of 4 bytes
};

// Fails the calling test when the core cannot open or read the file.
CoreImage coreImage(const std::string& path, pcd::Level level);
