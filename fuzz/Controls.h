// What the fuzz target does with an input, chosen by the input's last bytes.
//
// The whole input is the image pac, so the control bytes are part of the file too (in a
// full-size pac they are pixels of Base's last row pair). They are the last kControlBytes
// bytes; an input shorter than that reads as if padded with zeros at the end:
//   [0]       bits 0-2 level: 0-1 Base/16, 2 Base/4, 3 Base, 4-5 4Base, 6-7 16Base (Base
//                      costs sixteen times Base/16 to decode, 16Base sixty-four times Base)
//             bit 3    overwrite the IPI attribute byte with [1]
//             bit 4    compact form: the file is the input cut to the length in [2..4], or
//                      repeated up to it, so that a few kilobytes reach every level's
//                      pixels; then the two parts below are copied to their sectors
//             bit 5    damage check: decode the coded level again with bits of one of its
//                      rows flipped, as [12..15] say, and compare (Target.cpp)
//             bit 6    flip them in 4Base's rows when 16Base is presented
//             bit 7    the reads of [16..55] count rows from the top (RowOrder::TopDown)
//   [1]       attribute byte
//   [2..4]    file length of the compact form, little-endian, at most kMaxFileBytes
//   [5]       bits 0-3 the source refuses its n-th read and every later one (0: never)
//             bits 4-7 the decoder's n-th request for working memory is refused (0: never)
//   [6..8]    compact form: length of the 4Base part, copied to sector 388 (its table and
//             rows); the input's bytes just before the 16Base part
//   [9..11]   compact form: length of the 16Base part, copied to sector V + 12 (its tables
//             and rows), V being the file's 4Base end sector; the bytes just before these
//   [12]      damage check: which row, counted among the rows the level's stream decodes
//   [13..14]  damage check: the first bit flipped, into the bits that row's decoding reads
//   [15]      damage check: bits 0-4 how many bits are flipped, minus one
//             bits 5-6 the rendering: 0 and 3 keep, 1 clip, 2 full
//             bit 7    every read as 16-bit words instead of bytes
//   [16..55]  kReads reads of 10 bytes: top, left, bottom, right (int16), line bytes (the
//             low 14 bits of a uint16, whose top two bits are the pixels' channels in the
//             order of pcd::Channels: 0 B, G, R, 1 R, G, B, 2 R, G, B, A, 3 B, G, R, A), all
//             little-endian
// and the byte just before them (none in an input no longer than they are) the rows' colour:
//             bit 7    converted, in: bits 0-1 the space (srgb, adobe-rgb, prophoto, linear),
//                      bit 2 the white D50, bits 3-4 the exposure (0, -1.5, +1, +3 EV)
//             A byte of a pac's pixels in old inputs: the conversion decodes nothing itself,
//             so such an input still reaches the decoder's paths as it did.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pcd/ColourSpace.h"
#include "pcd/Image.h"
#include "pcd/PixelLayout.h"
#include "pcd/Level.h"
#include "pcd/Rendering.h"

namespace pcd::fuzz {

constexpr size_t kReads = 4;
constexpr size_t kReadBytes = 10;
constexpr size_t kReadsAt = 16;
constexpr size_t kControlBytes = kReadsAt + kReads * kReadBytes;
// 2048 sectors: room for a real file's 16Base, whose end sector is near 1 800.
constexpr uint32_t kMaxFileBytes = 2048 * 2048;
// Lines of up to 16 KiB cover every level's width (16Base's rows take 9 216 bytes) with room
// to spare, and keep the buffers the target allocates bounded.
constexpr uint16_t kLineBytesMask = 0x3FFF;
constexpr unsigned kChannelsShift = 14;
static_assert(kChannelOrders == 4 && (kLineBytesMask >> kChannelsShift) == 0, "two bits name every order of the channels");

struct ReadRequest {
  Rect rect{};
  uint16_t lineBytes = 0;
  Channels channels = Channels::BGR;
};

struct Damage {
  bool check = false;
  bool inFourBase = false;  // under a presented 16Base
  uint8_t row = 0;
  uint16_t firstBit = 0;
  uint8_t bits = 1;  // 1..32
};

struct Controls {
  Level level = Level::BaseOver16;
  bool overwriteAttribute = false;
  uint8_t attribute = 0;
  bool compact = false;
  uint32_t fileBytes = 0;         // compact form only
  uint32_t fourBasePart = 0;      // compact form only
  uint32_t sixteenBasePart = 0;   // compact form only
  uint8_t failingRead = 0;     // 1-based; 0 never
  uint8_t failingRequest = 0;  // 1-based; 0 never
  Damage damage;
  Rendering rendering = Rendering::Keep;
  Depth depth = Depth::Bytes;
  RowOrder rows = RowOrder::BottomUp;  // of the reads below
  std::array<ReadRequest, kReads> reads{};
  OutputColour colour;  // standard sRGB at exposure 0 unless the colour byte converts
};

Controls parseControls(const uint8_t* data, size_t size);

// The control bytes that parseControls turns back into `controls`, for seed files, and the
// colour byte that goes before them.
std::array<uint8_t, kControlBytes> encodeControls(const Controls& controls);
uint8_t encodeColour(const OutputColour& colour);

}  // namespace pcd::fuzz
