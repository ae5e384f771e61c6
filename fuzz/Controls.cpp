/*
 * Reads what to do with an input from its last bytes, and writes such bytes from a Controls. Both
 * directions share the masks and shifts and use paired helpers for level, rendering and
 * little-endian numbers, so a change of layout on one side needs the same change on the other.
 * Every byte pattern parses: values are masked, capped or mapped to a default, and no error is
 * reported. Several patterns can mean the same, so encoding a parsed result may give different
 * bytes.
 */
#include "Controls.h"

#include <algorithm>
#include <cstring>

namespace pcd::fuzz {

namespace {

// The colour byte's.
constexpr uint8_t kConverted = 0x80;
// The index is what the colour byte stores, so reordering these changes what existing inputs mean.
constexpr double kExposures[4] = {0, -1.5, 1, 3};

// Byte 0.
enum Flags : uint8_t {
  kLevelMask = 0x07,
  kOverwriteAttribute = 0x08,
  kCompact = 0x10,
  kDamageCheck = 0x20,
  kDamageInFourBase = 0x40,
  kTopDown = 0x80,
};
// Byte 5: failing read in the low nibble, failing memory request in the high one.
constexpr unsigned kFailingRequestShift = 4;
constexpr uint8_t kNibble = 0x0F;
// Byte 15.
constexpr uint8_t kDamageBitsMask = 0x1F;
constexpr unsigned kRenderingShift = 5;
constexpr uint8_t kRenderingMask = 0x03;
constexpr uint8_t kWords = 0x80;

// Takes byte 15 already shifted down by 5, so the 16-bit flag arrives as bit 2 and the mask has to
// drop it.
Rendering renderingOf(uint8_t code) {
  switch (code & kRenderingMask) {
    case 1: return Rendering::Clip;
    case 2: return Rendering::Full;
    default: break;
  }
  return Rendering::Keep;
}

uint8_t renderingCode(Rendering rendering) {
  return rendering == Rendering::Clip ? 1 : rendering == Rendering::Full ? 2 : 0;
}

uint16_t little16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t little24(const uint8_t* p) { return p[0] | p[1] << 8 | uint32_t{p[2]} << 16; }

// Bits above the given width are dropped: 0x12345 in two bytes is written as 45 23.
void putLittle(uint8_t* p, uint32_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

Level levelOf(uint8_t code) {
  switch (code & kLevelMask) {
    case 2: return Level::BaseOver4;
    case 3: return Level::Base;
    case 4:
    case 5: return Level::FourBase;
    case 6:
    case 7: return Level::SixteenBase;
    default: return Level::BaseOver16;
  }
}

// Gives the lowest code where levelOf accepts two: code 5 parses as 4Base and is written back as
// 4.
uint8_t levelCode(Level level) {
  switch (level) {
    case Level::BaseOver4: return 2;
    case Level::Base: return 3;
    case Level::FourBase: return 4;
    case Level::SixteenBase: return 6;
    default: break;
  }
  return 0;
}

}  // namespace

Controls parseControls(const uint8_t* data, size_t size) {
  std::array<uint8_t, kControlBytes> bytes{};
  // A short input fills the array from its start: three bytes become bytes 0 to 2 and the rest
  // stay zero. An empty one skips the copy, as its pointer may be null.
  const size_t tail = std::min(size, kControlBytes);
  if (tail != 0) std::memcpy(bytes.data(), data + size - tail, tail);

  Controls controls;
  controls.level = levelOf(bytes[0]);
  controls.overwriteAttribute = (bytes[0] & kOverwriteAttribute) != 0;
  controls.compact = (bytes[0] & kCompact) != 0;
  controls.damage.check = (bytes[0] & kDamageCheck) != 0;
  controls.damage.inFourBase = (bytes[0] & kDamageInFourBase) != 0;
  controls.rows = (bytes[0] & kTopDown) != 0 ? RowOrder::TopDown : RowOrder::BottomUp;
  controls.attribute = bytes[1];
  // Three bytes reach 16 777 215, so the cap of 4 194 304 does take effect.
  controls.fileBytes = std::min(little24(bytes.data() + 2), kMaxFileBytes);
  controls.failingRead = static_cast<uint8_t>(bytes[5] & kNibble);
  controls.failingRequest = static_cast<uint8_t>(bytes[5] >> kFailingRequestShift);
  controls.fourBasePart = little24(bytes.data() + 6);
  controls.sixteenBasePart = little24(bytes.data() + 9);
  controls.damage.row = bytes[12];
  controls.damage.firstBit = little16(bytes.data() + 13);
  controls.damage.bits = static_cast<uint8_t>((bytes[15] & kDamageBitsMask) + 1);
  controls.rendering = renderingOf(static_cast<uint8_t>(bytes[15] >> kRenderingShift));
  controls.depth = (bytes[15] & kWords) != 0 ? Depth::Words : Depth::Bytes;
  for (size_t i = 0; i < kReads; ++i) {
    const uint8_t* p = bytes.data() + kReadsAt + i * kReadBytes;
    ReadRequest& read = controls.reads[i];
    // The casts make the edges signed: FF FF reads as -1, so a rectangle may start outside the
    // picture or be inverted.
    read.rect = {static_cast<int16_t>(little16(p)), static_cast<int16_t>(little16(p + 2)),
                 static_cast<int16_t>(little16(p + 4)), static_cast<int16_t>(little16(p + 6))};
    read.lineBytes = little16(p + 8) & kLineBytesMask;
    // For example 0xC010 gives 16 line bytes and channel order 3.
    read.channels = static_cast<Channels>(little16(p + 8) >> kChannelsShift);
  }
  if (size > kControlBytes) {
    const uint8_t colour = data[size - kControlBytes - 1];
    if ((colour & kConverted) != 0) {
      controls.colour.space = static_cast<ColourSpace>(colour & 3);
      controls.colour.white = (colour & 4) != 0 ? White::D50 : White::D65;
      controls.colour.exposure = kExposures[(colour >> 3) & 3];
    }
  }
  return controls;
}

// Adobe RGB at D50 and +1 EV gives 0x80 | 1 | 4 | 2 << 3 = 0x95. An exposure not in the table
// makes find return the end, index 4, which the modulo turns into 0, no exposure change.
uint8_t encodeColour(const OutputColour& colour) {
  if (colour.isStandardSrgb() && colour.exposure == 0) return 0;
  const auto exposure = static_cast<unsigned>(std::find(kExposures, kExposures + 4, colour.exposure) - kExposures) % 4;
  return static_cast<uint8_t>(kConverted | static_cast<unsigned>(colour.space) | (colour.white == White::D50 ? 4 : 0) |
                              exposure << 3);
}

std::array<uint8_t, kControlBytes> encodeControls(const Controls& controls) {
  std::array<uint8_t, kControlBytes> bytes{};
  bytes[0] = static_cast<uint8_t>(levelCode(controls.level) |
                                  (controls.overwriteAttribute ? kOverwriteAttribute : 0) |
                                  (controls.compact ? kCompact : 0) | (controls.damage.check ? kDamageCheck : 0) |
                                  (controls.damage.inFourBase ? kDamageInFourBase : 0) |
                                  (controls.rows == RowOrder::TopDown ? kTopDown : 0));
  bytes[1] = controls.attribute;
  putLittle(bytes.data() + 2, controls.fileBytes, 3);
  bytes[5] = static_cast<uint8_t>((controls.failingRead & kNibble) | (controls.failingRequest & kNibble)
                                                                         << kFailingRequestShift);
  putLittle(bytes.data() + 6, controls.fourBasePart, 3);
  putLittle(bytes.data() + 9, controls.sixteenBasePart, 3);
  bytes[12] = controls.damage.row;
  putLittle(bytes.data() + 13, controls.damage.firstBit, 2);
  // The count is stored minus one, so 1 to 32 fit five bits: 5 bits, clip and words give 4 | 0x20
  // | 0x80 = 0xA4.
  bytes[15] = static_cast<uint8_t>(((controls.damage.bits - 1) & kDamageBitsMask) |
                                   renderingCode(controls.rendering) << kRenderingShift |
                                   (controls.depth == Depth::Words ? kWords : 0));
  for (size_t i = 0; i < kReads; ++i) {
    uint8_t* p = bytes.data() + kReadsAt + i * kReadBytes;
    const ReadRequest& read = controls.reads[i];
    putLittle(p, static_cast<uint16_t>(read.rect.top), 2);
    putLittle(p + 2, static_cast<uint16_t>(read.rect.left), 2);
    putLittle(p + 4, static_cast<uint16_t>(read.rect.bottom), 2);
    putLittle(p + 6, static_cast<uint16_t>(read.rect.right), 2);
    // The mask keeps an oversized line length from spilling into the channel bits.
    putLittle(p + 8, (read.lineBytes & kLineBytesMask) | static_cast<uint32_t>(read.channels) << kChannelsShift, 2);
  }
  return bytes;
}

}  // namespace pcd::fuzz
