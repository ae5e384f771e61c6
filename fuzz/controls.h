// What the fuzz target does with an input, chosen by the input's last bytes.
//
// The whole input is the image pac, so the control bytes are part of the file too (in a
// full-size pac they are pixels of Base's last row pair). They are the last kControlBytes
// bytes; an input shorter than that reads as if padded with zeros at the end:
//   [0]      bits 0-1 level (0 and 1 Base/16, 2 Base/4, 3 Base: the code paths are the
//                     same for every level, and Base costs sixteen times Base/16 to decode)
//            bit 2    overwrite the IPI attribute byte with [1]
//            bit 3    compact form: the file is the input cut to the length in [2..4],
//                     or repeated up to it, so that a few kilobytes reach every level's
//                     pixels
//            bits 4-7 the source refuses its n-th read and every later one (0: never)
//   [1]      attribute byte
//   [2..4]   file length of the compact form, little-endian, at most kMaxFileBytes
//   [5]      bits 0-1 the decoder's n-th request for working memory is refused (0: never)
//   [6..45]  kReads reads of 10 bytes: top, left, bottom, right (int16), line bytes (the
//            low 13 bits of a uint16), all little-endian
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pcd/image.h"
#include "pcd/level.h"

namespace pcd::fuzz {

constexpr size_t kReads = 4;
constexpr size_t kReadBytes = 10;
constexpr size_t kReadsAt = 6;
constexpr size_t kControlBytes = kReadsAt + kReads * kReadBytes;
// Room for Base and one sector more, so that a file just past the levels' end is reachable.
constexpr uint32_t kMaxFileBytes = 0xC0000 + 0x800;
// Lines of up to 8 KiB cover every level's width with room to spare, and keep the
// buffers the target allocates small.
constexpr uint16_t kLineBytesMask = 0x1FFF;

struct ReadRequest {
  Rect rect{};
  uint16_t lineBytes = 0;
};

struct Controls {
  Level level = Level::Base16;
  bool overwriteAttribute = false;
  uint8_t attribute = 0;
  bool compact = false;
  uint32_t fileBytes = 0;   // compact form only
  uint8_t failingRead = 0;     // 1-based; 0 never
  uint8_t failingRequest = 0;  // 1-based; 0 never
  std::array<ReadRequest, kReads> reads{};
};

Controls parseControls(const uint8_t* data, size_t size);

// The control bytes that parseControls turns back into `controls`, for seed files.
std::array<uint8_t, kControlBytes> encodeControls(const Controls& controls);

}  // namespace pcd::fuzz
