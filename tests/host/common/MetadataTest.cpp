// The scan's metadata as the outputs carry it: the EXIF block read back by a reader of its
// own here, and the chunks and segment put into PNG and JPEG files by the formats' rules.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ExifBlock.h"
#include "MetadataSegments.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as the block's II mark says. at() throws past the end, so a bad offset fails the
// test instead of reading beyond the block.
uint16_t le16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8); }
uint32_t le32(const Bytes& b, size_t at) { return le16(b, at) | uint32_t{le16(b, at + 2)} << 16; }

// A directory's entries by tag: each value's bytes, read where the entry says.
std::map<uint16_t, Bytes> directory(const Bytes& tiff, size_t at) {
  // Bytes per item for the TIFF types accepted here: ASCII, SHORT, LONG and UNDEFINED. at() below
  // throws on any other type.
  static const std::map<uint16_t, size_t> kTypeBytes{{2, 1}, {3, 2}, {4, 4}, {7, 1}};
  std::map<uint16_t, Bytes> entries;
  const uint16_t count = le16(tiff, at);
  uint16_t previous = 0;
  for (uint16_t i = 0; i < count; ++i) {
    // A directory is a 2-byte count, then 12-byte entries: tag at 0, type at 2, item count at 4,
    // value or offset at 8.
    const size_t entry = at + 2 + 12 * size_t{i};
    const uint16_t tag = le16(tiff, entry);
    // Strictly greater, so a repeated tag fails too.
    EXPECT_GT(tag, previous) << "tags ascend";
    previous = tag;
    const size_t bytes = kTypeBytes.at(le16(tiff, entry + 2)) * le32(tiff, entry + 4);
    // Values up to 4 bytes sit in the entry itself, as the version 0232 does; SCANCO with its
    // terminator is 7 bytes, so the entry holds an offset from the block's start.
    const size_t value = bytes <= 4 ? entry + 8 : le32(tiff, entry + 8);
    EXPECT_LE(value + bytes, tiff.size()) << "tag " << tag << "'s value lies within the block";
    entries[tag] = Bytes(tiff.begin() + value, tiff.begin() + value + bytes);
  }
  EXPECT_EQ(le32(tiff, at + 2 + 12 * size_t{count}), 0u) << "no further directory";
  return entries;
}

// The + 1 takes in the terminating NUL, which TIFF counts as part of an ASCII value.
Bytes ascii(const char* text) { return Bytes(text, text + std::strlen(text) + 1); }

ScanMetadata scan() {
  ScanMetadata s;
  s.created = 773065800;  // 1994-07-01 12:30:00 UTC
  s.make = "SCANCO";
  s.model = "FILM 2000";
  s.software = "pcd2bmp 1.1";
  return s;
}

TEST(ExifBlock, HoldsTheScansTimeMakeModelAndColourSpace) {
  const Bytes block = exif::exifBlock(scan());
  ASSERT_GE(block.size(), 8u);
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 4), (Bytes{'I', 'I', 42, 0}));
  // Bytes 4 to 7 hold the first directory's offset.
  std::map<uint16_t, Bytes> first = directory(block, le32(block, 4));
  EXPECT_EQ(first[271], ascii("SCANCO"));
  EXPECT_EQ(first[272], ascii("FILM 2000"));
  EXPECT_EQ(first[305], ascii("pcd2bmp 1.1"));
  EXPECT_EQ(first[306], ascii("1994:07:01 12:30:00"));
  // Stops here if the pointer is absent, since first[34665] would otherwise insert an empty value
  // that le32 cannot read.
  ASSERT_EQ(first.count(34665), 1u);
  std::map<uint16_t, Bytes> sub = directory(block, le32(first[34665], 0));
  EXPECT_EQ(sub[36864], (Bytes{'0', '2', '3', '2'}));
  EXPECT_EQ(sub[36868], ascii("1994:07:01 12:30:00"));
  EXPECT_EQ(sub[40961], (Bytes{1, 0})) << "sRGB";
}

TEST(ExifBlock, LeavesOutWhatTheHeaderLacks) {
  ScanMetadata bare = scan();
  bare.created = 0;
  bare.make.clear();
  bare.model.clear();
  bare.sRGB = false;
  const Bytes block = exif::exifBlock(bare);
  std::map<uint16_t, Bytes> first = directory(block, le32(block, 4));
  // Of the five entries checked above, time, make and model are gone.
  EXPECT_EQ(first.size(), 2u) << "Software and the EXIF pointer";
  EXPECT_EQ(first[305], ascii("pcd2bmp 1.1"));
  std::map<uint16_t, Bytes> sub = directory(block, le32(first[34665], 0));
  EXPECT_EQ(sub.count(36868), 0u);
  EXPECT_EQ(sub[40961], (Bytes{0xFF, 0xFF})) << "uncalibrated";
}

// A PNG chunk: length, type, data, CRC.
Bytes chunk(const std::string& type, const Bytes& data) {
  // PNG lengths and CRCs are big-endian, unlike the EXIF block. The length counts only the data,
  // while the CRC covers type and data.
  Bytes out = {uint8_t(data.size() >> 24), uint8_t(data.size() >> 16), uint8_t(data.size() >> 8), uint8_t(data.size())};
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const uint32_t crc = pngCrc(type, data);
  out.insert(out.end(), {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)});
  return out;
}

Bytes pngOf(const std::vector<Bytes>& chunks) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const Bytes& c : chunks) png.insert(png.end(), c.begin(), c.end());
  return png;
}

TEST(PngChunks, GoBeforeTheImageDataWithTheirCrc) {
  // The CRC of an empty IEND chunk, as every PNG file ends.
  EXPECT_EQ(pngCrc("IEND", {}), 0xAE426082u);

  // The contents are dummies, 13 bytes being the length of a real IHDR; inserting depends on the
  // chunk sequence, not on a decodable image.
  const Bytes header = chunk("IHDR", Bytes(13, 1)), data = chunk("IDAT", {1, 2, 3}), end = chunk("IEND", {});
  Bytes png = pngOf({header, data, end});
  const std::vector<PngChunk> chunks = pngMetadataChunks(scan());
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0].type, "eXIf");
  EXPECT_EQ(chunks[0].data, exif::exifBlock(scan()));
  EXPECT_EQ(chunks[1].type, "tEXt");
  const std::string text(chunks[1].data.begin(), chunks[1].data.end());
  // The NUL between keyword and text is appended as a char, because a literal holding it would be
  // cut short there.
  EXPECT_EQ(text, std::string("Creation Time") + '\0' + "Fri, 01 Jul 1994 12:30:00 GMT");
  ASSERT_TRUE(insertPngChunks(png, chunks));
  EXPECT_EQ(png, pngOf({header, chunk("eXIf", chunks[0].data), chunk("tEXt", chunks[1].data), data, end}));

  ScanMetadata untimed = scan();
  untimed.created = 0;
  EXPECT_EQ(pngMetadataChunks(untimed).size(), 1u) << "no Creation Time without a time";
}

TEST(PngChunks, RefuseWhatIsNoPngWithImageData) {
  const std::vector<PngChunk> chunks = pngMetadataChunks(scan());
  Bytes noData = pngOf({chunk("IHDR", Bytes(13, 1)), chunk("IEND", {})});
  Bytes cut = pngOf({chunk("IHDR", Bytes(13, 1)), chunk("IDAT", {1, 2, 3})});
  // Byte 11 is the low byte of the big-endian length after the 8-byte signature: 13 becomes 64,
  // and the whole file has 48 bytes.
  cut[11] = 0x40;  // IHDR claims more bytes than the file holds
  Bytes notPng(40, 'x');
  for (Bytes* bytes : {&noData, &cut, &notPng}) {
    // A refusal must leave the caller's bytes as they were.
    const Bytes before = *bytes;
    EXPECT_FALSE(insertPngChunks(*bytes, chunks));
    EXPECT_EQ(*bytes, before);
  }
}

TEST(JpegExif, FollowsTheStartAndAJfifSegment) {
  const Bytes data = jpegExifData(scan());
  ASSERT_GE(data.size(), 6u);
  EXPECT_EQ(Bytes(data.begin(), data.begin() + 6), (Bytes{'E', 'x', 'i', 'f', 0, 0}));
  // A segment's length counts its own two bytes but not the marker.
  const size_t length = data.size() + 2;
  Bytes segment = {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)};
  segment.insert(segment.end(), data.begin(), data.end());

  // Length 7 is 2 for itself plus the 5 bytes of JFIF and its NUL.
  const Bytes jfif = {0xFF, 0xE0, 0x00, 0x07, 'J', 'F', 'I', 'F', 0};
  const Bytes rest = {0xFF, 0xDB, 0x00, 0x02, 0xFF, 0xD9};
  const auto joined = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  Bytes withJfif = joined({{0xFF, 0xD8}, jfif, rest});
  ASSERT_TRUE(insertJpegExif(withJfif, data));
  EXPECT_EQ(withJfif, joined({{0xFF, 0xD8}, jfif, segment, rest}));
  Bytes bare = joined({{0xFF, 0xD8}, rest});
  ASSERT_TRUE(insertJpegExif(bare, data));
  EXPECT_EQ(bare, joined({{0xFF, 0xD8}, segment, rest}));

  Bytes notJpeg = {0x89, 'P', 'N', 'G'};
  EXPECT_FALSE(insertJpegExif(notJpeg, data));
  Bytes badJfif = joined({{0xFF, 0xD8, 0xFF, 0xE0, 0x7F, 0xFF}, rest});
  EXPECT_FALSE(insertJpegExif(badJfif, data)) << "an APP0 longer than the file";
  // bare already passed as a JPEG, so only the size can be the cause: a 16-bit length leaves 65533
  // bytes for data.
  EXPECT_FALSE(insertJpegExif(bare, Bytes(70000, 0))) << "more than a segment holds";
}

}  // namespace
