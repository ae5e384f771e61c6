/*
 * Converts between the control bytes at an input's end and the Controls that steer a run. Parsing
 * first copies the tail into a zeroed array of fixed size, so the field offsets hold for an input
 * of any length, and it masks or clamps numbers instead of rejecting them. Encoding writes the
 * same layout without clamping, so only values already in range survive the round trip.
 */
#include "controls.h"

#include <algorithm>
#include <cstring>

namespace pcd::fuzz {

namespace {

// Byte 0.
enum Flags : uint8_t {
  kLevelMask = 0x03,
  kOverwriteAttribute = 0x04,
  kCompact = 0x08,
  kFailingReadShift = 4,
};
// Byte 5.
constexpr uint8_t kFailingRequestMask = 0x03;

uint16_t little16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void putLittle16(uint8_t* p, uint16_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

// Codes 0 and 1 both give Base16 and levelCode writes 0 for it, so a parsed byte 0 may encode
// differently while its Controls stay equal.
Level levelOf(uint8_t code) {
  switch (code & kLevelMask) {
    case 2: return Level::Base4;
    case 3: return Level::Base;
    default: return Level::Base16;
  }
}

uint8_t levelCode(Level level) {
  switch (level) {
    case Level::Base4: return 2;
    case Level::Base: return 3;
    default: break;
  }
  return 0;
}

}  // namespace

Controls parseControls(const uint8_t* data, size_t size) {
  std::array<uint8_t, kControlBytes> bytes{};
  const size_t tail = std::min(size, kControlBytes);
  // With an empty input data may be null, which memcpy must not be given even for zero bytes.
  if (tail != 0) std::memcpy(bytes.data(), data + size - tail, tail);

  Controls controls;
  controls.level = levelOf(bytes[0]);
  controls.overwriteAttribute = (bytes[0] & kOverwriteAttribute) != 0;
  controls.compact = (bytes[0] & kCompact) != 0;
  controls.failingRead = static_cast<uint8_t>(bytes[0] >> kFailingReadShift);
  controls.attribute = bytes[1];
  const uint32_t length = bytes[2] | bytes[3] << 8 | uint32_t{bytes[4]} << 16;
  // Three bytes reach 0xFFFFFF, so larger lengths all become 0xC0800.
  controls.fileBytes = std::min(length, kMaxFileBytes);
  controls.failingRequest = static_cast<uint8_t>(bytes[5] & kFailingRequestMask);
  for (size_t i = 0; i < kReads; ++i) {
    const uint8_t* p = bytes.data() + kReadsAt + i * kReadBytes;
    ReadRequest& read = controls.reads[i];
    // The int16_t cast restores the sign: bytes FF FF give 0xFFFF, then -1.
    read.rect = {static_cast<int16_t>(little16(p)), static_cast<int16_t>(little16(p + 2)),
                 static_cast<int16_t>(little16(p + 4)), static_cast<int16_t>(little16(p + 6))};
    read.lineBytes = little16(p + 8) & kLineBytesMask;
  }
  return controls;
}

std::array<uint8_t, kControlBytes> encodeControls(const Controls& controls) {
  std::array<uint8_t, kControlBytes> bytes{};
  // The outer cast drops bits above the byte: a failingRead of 17 shifts to 0x110, is stored as
  // 0x10 and parses as 1.
  bytes[0] = static_cast<uint8_t>(levelCode(controls.level) |
                                  (controls.overwriteAttribute ? kOverwriteAttribute : 0) |
                                  (controls.compact ? kCompact : 0) |
                                  controls.failingRead << kFailingReadShift);
  bytes[1] = controls.attribute;
  for (int i = 0; i < 3; ++i) bytes[2 + i] = static_cast<uint8_t>(controls.fileBytes >> (8 * i));
  bytes[5] = static_cast<uint8_t>(controls.failingRequest & kFailingRequestMask);
  for (size_t i = 0; i < kReads; ++i) {
    uint8_t* p = bytes.data() + kReadsAt + i * kReadBytes;
    const ReadRequest& read = controls.reads[i];
    putLittle16(p, static_cast<uint16_t>(read.rect.top));
    putLittle16(p + 2, static_cast<uint16_t>(read.rect.left));
    putLittle16(p + 4, static_cast<uint16_t>(read.rect.bottom));
    putLittle16(p + 6, static_cast<uint16_t>(read.rect.right));
    putLittle16(p + 8, read.lineBytes);
  }
  return bytes;
}

}  // namespace pcd::fuzz
