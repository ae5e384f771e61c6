/*
 * Decodes an image straight through the core, from bytes held in memory, into one buffer of padded
 * rows.
 */
#include "CoreRows.h"

#include <gtest/gtest.h>

#include "FileBytes.h"
#include "pcd/ByteSource.h"
#include "pcd/Image.h"

CoreImage coreImage(const std::string& path, pcd::Level level, pcd::Rendering rendering, pcd::Depth depth) {
  const std::vector<uint8_t> bytes = readBytes(path);
  pcd::MemorySource source(bytes.data(), bytes.size());
  pcd::Image image;
  CoreImage core;
  EXPECT_EQ(image.open(source, level, rendering), pcd::Error::Ok) << path;
  // The expectation above does not end the function, so a failed open leaves here with zero sizes
  // and no rows.
  if (!image.isOpen()) return core;
  core.width = image.width();
  core.height = image.height();
  // Rounds the row up to a multiple of 4: 5 pixels of 3 bytes make 15, padded to 16.
  const size_t stride = (size_t{pcd::pixelBytes(depth)} * core.width + 3) / 4 * 4;
  core.rows.resize(stride * core.height);
  const pcd::Rect all{0, 0, static_cast<int16_t>(core.height),
                      static_cast<int16_t>(core.width - 1)};
  EXPECT_EQ(depth == pcd::Depth::Bytes ? image.read(all, core.rows.data(), stride)
                                       : image.readWords(all, core.rows.data(), stride),
            pcd::Error::Ok)
      << path;
  return core;
}
