#pragma once
// What the decoder core itself makes of an image pac: the rows the host's BMP must hold.
#include <cstdint>
#include <string>
#include <vector>

#include "pcd/Depth.h"
#include "pcd/Level.h"
#include "pcd/Rendering.h"
#include "pcd/Settings.h"

struct CoreImage {
  uint32_t width = 0;
  uint32_t height = 0;
  // Bottom-up rows of B, G, R bytes or little-endian words, each padded to a multiple of 4
  // bytes.
  std::vector<uint8_t> rows;
};

// In the rendering and at the depth asked for, by default our PCDLIB32.dll's. Fails the
// calling test when the core cannot open or read the file.
CoreImage coreImage(const std::string& path, pcd::Level level, pcd::Rendering rendering = pcd::Settings{}.rendering,
                    pcd::Depth depth = pcd::Depth::Bytes);
