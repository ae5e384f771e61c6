// The scan's metadata and the rows' space as the outputs carry them: the EXIF block read
// back by a reader of its own here, and the chunks and segments put into PNG and JPEG files
// by the formats' rules.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ExifBlock.h"
#include "MetadataSegments.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as the block's "II" mark says: the bytes 00 0C give 0x0C00, or 3072. at() throws
// when an offset leads outside the block, so a bad offset fails the test instead of reading stray
// memory.
uint16_t le16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8); }
uint32_t le32(const Bytes& b, size_t at) { return le16(b, at) | uint32_t{le16(b, at + 2)} << 16; }

// A directory's entries by tag: each value's bytes, read where the entry says.
std::map<uint16_t, Bytes> directory(const Bytes& tiff, size_t at) {
  // The size of one value of each TIFF field type: 2 is ASCII, 3 SHORT, 4 LONG, 5 RATIONAL and 7
  // UNDEFINED. An entry of another type makes at() throw, so a new type in the block needs a line
  // here.
  static const std::map<uint16_t, size_t> kTypeBytes{{2, 1}, {3, 2}, {4, 4}, {5, 8}, {7, 1}};
  std::map<uint16_t, Bytes> entries;
  const uint16_t count = le16(tiff, at);
  uint16_t previous = 0;
  for (uint16_t i = 0; i < count; ++i) {
    // An entry takes 12 bytes: tag (2), type (2), count (4) and the value or its offset (4). The
    // first one follows the directory's two-byte count.
    const size_t entry = at + 2 + 12 * size_t{i};
    const uint16_t tag = le16(tiff, entry);
    // The comparison is strict, so a repeated tag fails too; the map alone would hide it by
    // keeping the last value.
    EXPECT_GT(tag, previous) << "tags ascend";
    previous = tag;
    const size_t bytes = kTypeBytes.at(le16(tiff, entry + 2)) * le32(tiff, entry + 4);
    // Up to four bytes are held in the entry itself; a longer value lies at an offset counted from
    // the start of the block. "SCANCO" with its NUL is 7 bytes and so is read through the offset,
    // while one SHORT is read in place.
    const size_t value = bytes <= 4 ? entry + 8 : le32(tiff, entry + 8);
    EXPECT_LE(value + bytes, tiff.size()) << "tag " << tag << "'s value lies within the block";
    entries[tag] = Bytes(tiff.begin() + value, tiff.begin() + value + bytes);
  }
  // The four bytes after the last entry give the offset of the next directory, and zero ends the
  // chain.
  EXPECT_EQ(le32(tiff, at + 2 + 12 * size_t{count}), 0u) << "no further directory";
  return entries;
}

// The + 1 takes in the terminating NUL, which TIFF counts as part of an ASCII value: "SCANCO"
// becomes 7 bytes.
Bytes ascii(const char* text) { return Bytes(text, text + std::strlen(text) + 1); }

// The complete scan that the tests start from; each call returns a new one, so a test can change
// its copy freely. space.sRGB is not set here, so the tests that expect an sRGB tag or chunk rely
// on its default. The 600-byte profile is small enough for a single JPEG segment.
ScanMetadata scan() {
  ScanMetadata s;
  s.created = 773065800;  // 1994-07-01 12:30:00 UTC
  s.make = "SCANCO";
  s.model = "FILM 2000";
  s.software = "pcd2bmp 1.1";
  s.width = 3072;
  s.height = 2048;
  s.space.description = "sRGB (IEC 61966-2-1)";
  s.space.profile = Bytes(600, 0x5A);
  return s;
}

// A TIFF RATIONAL is two 32-bit numbers, numerator first, each with its low byte first: 72/1 is 48
// 00 00 00 01 00 00 00 in hex.
Bytes rational(uint32_t numerator, uint32_t denominator) {
  return {uint8_t(numerator), uint8_t(numerator >> 8), uint8_t(numerator >> 16), uint8_t(numerator >> 24),
          uint8_t(denominator), uint8_t(denominator >> 8), uint8_t(denominator >> 16), uint8_t(denominator >> 24)};
}

TEST(ExifBlock, HoldsTheScansTimeMakeModelAndColourSpace) {
  const Bytes block = exif::exifBlock(scan(), exif::Container::Jpeg);
  ASSERT_GE(block.size(), 8u);
  EXPECT_EQ(Bytes(block.begin(), block.begin() + 4), (Bytes{'I', 'I', 42, 0}));
  // Bytes 4 to 7 of the TIFF header hold the offset of the first directory. Both directories are
  // read from the whole block because every offset counts from its start.
  std::map<uint16_t, Bytes> first = directory(block, le32(block, 4));
  EXPECT_EQ(first[271], ascii("SCANCO"));
  EXPECT_EQ(first[272], ascii("FILM 2000"));
  EXPECT_EQ(first[305], ascii("pcd2bmp 1.1"));
  EXPECT_EQ(first[306], ascii("1994:07:01 12:30:00"));
  EXPECT_EQ(first[282], rational(72, 1));
  EXPECT_EQ(first[283], rational(72, 1));
  EXPECT_EQ(first[296], (Bytes{2, 0})) << "inches";
  EXPECT_EQ(first[531], (Bytes{1, 0})) << "chroma centred, JPEG's";
  // This has to stop the test before the next line: first[34665] would add an empty value for a
  // missing tag, and le32 would then throw.
  ASSERT_EQ(first.count(34665), 1u);
  std::map<uint16_t, Bytes> sub = directory(block, le32(first[34665], 0));
  EXPECT_EQ(sub[36864], (Bytes{'0', '2', '3', '2'}));
  EXPECT_EQ(sub[36868], ascii("1994:07:01 12:30:00"));
  EXPECT_EQ(sub[37121], (Bytes{1, 2, 3, 0})) << "Y, Cb, Cr";
  EXPECT_EQ(sub[40960], (Bytes{'0', '1', '0', '0'}));
  EXPECT_EQ(sub[40961], (Bytes{1, 0})) << "sRGB";
  // The pixel size as four-byte values, low byte first: 3072 is 0x0C00 and 2048 is 0x0800.
  EXPECT_EQ(sub[40962], (Bytes{0x00, 0x0C, 0, 0}));
  EXPECT_EQ(sub[40963], (Bytes{0x00, 0x08, 0, 0}));
}

// TIFF states its size and samples in its own tags, PNG its samples.
TEST(ExifBlock, LeavesEachContainerItsOwnTags) {
  for (const exif::Container container : {exif::Container::Tiff, exif::Container::Png}) {
    // exifEntries gives the entries before they are laid out as bytes, so tags can be looked up
    // here without reading a block back.
    const exif::Directories d = exif::exifEntries(scan(), container);
    const auto has = [](const std::vector<tiff::Entry>& entries, uint16_t tag) {
      for (const tiff::Entry& entry : entries)
        if (entry.tag == tag) return true;
      return false;
    };
    EXPECT_FALSE(has(d.first, 531));
    EXPECT_FALSE(has(d.exif, 37121));
    EXPECT_EQ(has(d.exif, 40962), container == exif::Container::Png);
    EXPECT_TRUE(has(d.first, 282) && has(d.first, 283) && has(d.first, 296));
  }
}

// A time of 0 and an empty make or model mean that the scan has none, and their tags must then be
// absent instead of empty. Software stays, as it is still set in this copy.
TEST(ExifBlock, LeavesOutWhatTheHeaderLacks) {
  ScanMetadata bare = scan();
  bare.created = 0;
  bare.make.clear();
  bare.model.clear();
  bare.space.sRGB = false;
  const Bytes block = exif::exifBlock(bare, exif::Container::Png);
  std::map<uint16_t, Bytes> first = directory(block, le32(block, 4));
  // The five are 282, 283, 296, 305 and 34665. The count is taken before the lookups below, since
  // operator[] on the map adds any tag it does not find.
  EXPECT_EQ(first.size(), 5u) << "the resolution, Software and the EXIF pointer";
  EXPECT_EQ(first[305], ascii("pcd2bmp 1.1"));
  std::map<uint16_t, Bytes> sub = directory(block, le32(first[34665], 0));
  EXPECT_EQ(sub.count(36868), 0u);
  EXPECT_EQ(sub[40961], (Bytes{0xFF, 0xFF})) << "uncalibrated";
}

// A PNG chunk: length, type, data, CRC.
Bytes chunk(const std::string& type, const Bytes& data) {
  // PNG numbers go high byte first, the reverse of the EXIF block above. The length counts the
  // data alone, without the type and the CRC.
  Bytes out = {uint8_t(data.size() >> 24), uint8_t(data.size() >> 16), uint8_t(data.size() >> 8), uint8_t(data.size())};
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers type and data but not the length. It comes from the function under test, so the
  // chunks built here prove nothing about it; the known IEND value in the next test does.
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

  // The chunk contents are filler: the insertion has to find its place from the lengths and types
  // alone.
  const Bytes header = chunk("IHDR", Bytes(13, 1)), data = chunk("IDAT", {1, 2, 3}), end = chunk("IEND", {});
  Bytes png = pngOf({header, data, end});
  const std::vector<PngChunk> chunks = pngMetadataChunks(scan());
  ASSERT_EQ(chunks.size(), 5u);
  EXPECT_EQ(chunks[0].type, "sRGB");
  EXPECT_EQ(chunks[0].data, Bytes{0}) << "perceptual";
  EXPECT_EQ(chunks[1].type, "gAMA");
  // gAMA holds the gamma times 100000: 1/2.2 gives 45455, which is 0xB18F.
  EXPECT_EQ(chunks[1].data, (Bytes{0, 0, 0xB1, 0x8F})) << "45455";
  EXPECT_EQ(chunks[2].type, "cHRM");
  // Eight four-byte numbers: x and y for the white point, red, green and blue.
  EXPECT_EQ(chunks[2].data.size(), 32u);
  EXPECT_EQ(chunks[3].type, "eXIf");
  EXPECT_EQ(chunks[3].data, exif::exifBlock(scan(), exif::Container::Png));
  EXPECT_EQ(chunks[4].type, "tEXt");
  const std::string text(chunks[4].data.begin(), chunks[4].data.end());
  // tEXt separates its keyword from the text by one NUL. It is added as a char because a literal
  // containing it would be cut short there when turned into a string.
  EXPECT_EQ(text, std::string("Creation Time") + '\0' + "Fri, 01 Jul 1994 12:30:00 GMT");
  ASSERT_TRUE(insertPngChunks(png, chunks));
  // The new chunks belong directly after IHDR and in the order given; PNG wants the colour chunks
  // ahead of the image data.
  std::vector<Bytes> expected = {header};
  for (const PngChunk& c : chunks) expected.push_back(chunk(c.type, c.data));
  expected.push_back(data);
  expected.push_back(end);
  EXPECT_EQ(png, pngOf(expected));

  ScanMetadata untimed = scan();
  untimed.created = 0;
  EXPECT_EQ(pngMetadataChunks(untimed).size(), 4u) << "no Creation Time without a time";
}

// Every other space: the profile in an iCCP chunk, named by its description, as a zlib
// stream of stored blocks that any inflater takes back.
TEST(PngChunks, CarryAWideSpacesProfile) {
  ScanMetadata wide = scan();
  // A stored block has a 16-bit length and so holds at most 65535 bytes; 70000 forces a second
  // block and exercises the join between them.
  wide.space = {false, "ProPhoto RGB (ROMM, ISO 22028-2)", Bytes(70000)};
  for (size_t i = 0; i < wide.space.profile.size(); ++i) wide.space.profile[i] = static_cast<uint8_t>(i * 7);
  const std::vector<PngChunk> chunks = pngMetadataChunks(wide);
  ASSERT_EQ(chunks[0].type, "iCCP");
  const Bytes& data = chunks[0].data;
  const std::string name = "ProPhoto RGB (ROMM, ISO 22028-2)";
  ASSERT_GT(data.size(), name.size() + 2);
  EXPECT_EQ(std::string(data.begin(), data.begin() + static_cast<ptrdiff_t>(name.size())), name);
  EXPECT_EQ(data[name.size()], 0);
  EXPECT_EQ(data[name.size() + 1], 0) << "compression method 0";
  for (const PngChunk& c : chunks) EXPECT_NE(c.type, "sRGB") << "never both";
  // The stream: header, stored blocks (final flag, length, its complement, bytes), Adler-32.
  const Bytes stream(data.begin() + static_cast<ptrdiff_t>(name.size() + 2), data.end());
  // 2 bytes of zlib header, 5 of header for each of two blocks, 70000 of profile and 4 of checksum
  // make 70016.
  ASSERT_EQ(stream.size(), 2 + 2 * 5 + wide.space.profile.size() + 4) << "two stored blocks";
  EXPECT_EQ((stream[0] << 8 | stream[1]) % 31, 0) << "the header's check bits";
  Bytes inflated;
  size_t at = 2;
  for (bool last = false; !last;) {
    // The lowest bit marks the final block. In a stored block the length starts at the next whole
    // byte, so the flag byte can be stepped over as one.
    last = stream[at] & 1;
    const size_t length = stream[at + 1] | stream[at + 2] << 8;
    // The length is followed by its complement, both low byte first, so the two differ in all 16
    // bits.
    EXPECT_EQ(length ^ (stream[at + 3] | stream[at + 4] << 8), 0xFFFFu);
    inflated.insert(inflated.end(), stream.begin() + static_cast<ptrdiff_t>(at + 5),
                    stream.begin() + static_cast<ptrdiff_t>(at + 5 + length));
    at += 5 + length;
  }
  EXPECT_EQ(inflated, wide.space.profile);
  uint32_t a = 1, b = 0;
  // Adler-32: a starts at 1 and sums the bytes, b sums the successive values of a, both modulo
  // 65521. The comma matters, as b must use the a just updated. The stream stores b in the upper
  // half, high byte first, where the loop above left at.
  for (const uint8_t byte : inflated) a = (a + byte) % 65521, b = (b + a) % 65521;
  EXPECT_EQ(uint32_t{stream[at]} << 24 | uint32_t{stream[at + 1]} << 16 | uint32_t{stream[at + 2]} << 8 | stream[at + 3],
            b << 16 | a);
}

TEST(PngChunks, RefuseWhatIsNoPngWithImageData) {
  const std::vector<PngChunk> chunks = pngMetadataChunks(scan());
  Bytes noData = pngOf({chunk("IHDR", Bytes(13, 1)), chunk("IEND", {})});
  Bytes cut = pngOf({chunk("IHDR", Bytes(13, 1)), chunk("IDAT", {1, 2, 3})});
  // Byte 11 is the low byte of IHDR's length, which goes from 13 to 64. That chunk would end at 8
  // + 12 + 64 = 84, but the file has only 48 bytes.
  cut[11] = 0x40;  // IHDR claims more bytes than the file holds
  Bytes notPng(40, 'x');
  for (Bytes* bytes : {&noData, &cut, &notPng}) {
    const Bytes before = *bytes;
    EXPECT_FALSE(insertPngChunks(*bytes, chunks));
    // A refusal must leave the bytes as they were, so that the caller still holds its file.
    EXPECT_EQ(*bytes, before);
  }
}

TEST(JpegSegments, FollowTheStartAndAJfifSegment) {
  const std::vector<JpegSegment> segments = jpegMetadataSegments(scan());
  ASSERT_EQ(segments.size(), 2u) << "Exif and one part of the profile";
  const Bytes& exifData = segments[0].data;
  EXPECT_EQ(segments[0].marker, 0xE1);
  EXPECT_EQ(Bytes(exifData.begin(), exifData.begin() + 6), (Bytes{'E', 'x', 'i', 'f', 0, 0}));
  EXPECT_EQ(Bytes(exifData.begin() + 6, exifData.end()), exif::exifBlock(scan(), exif::Container::Jpeg));
  EXPECT_EQ(segments[1].marker, 0xE2);
  // The name with its NUL takes 12 bytes; the last two say part 1 of 1.
  const Bytes iccHead = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, 1, 1};
  EXPECT_EQ(Bytes(segments[1].data.begin(), segments[1].data.begin() + 14), iccHead);
  EXPECT_EQ(Bytes(segments[1].data.begin() + 14, segments[1].data.end()), scan().space.profile);
  Bytes framed;
  for (const JpegSegment& segment : segments) {
    // A JPEG segment's length counts its own two bytes but not the marker, hence the + 2.
    const size_t length = segment.data.size() + 2;
    framed.insert(framed.end(), {0xFF, segment.marker, uint8_t(length >> 8), uint8_t(length)});
    framed.insert(framed.end(), segment.data.begin(), segment.data.end());
  }

  // The length 7 is its own two bytes and the five of "JFIF" with its NUL. JFIF wants this segment
  // right after the start marker, so the others go behind it.
  const Bytes jfif = {0xFF, 0xE0, 0x00, 0x07, 'J', 'F', 'I', 'F', 0};
  const Bytes rest = {0xFF, 0xDB, 0x00, 0x02, 0xFF, 0xD9};
  const auto joined = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  Bytes withJfif = joined({{0xFF, 0xD8}, jfif, rest});
  ASSERT_TRUE(insertJpegSegments(withJfif, segments));
  EXPECT_EQ(withJfif, joined({{0xFF, 0xD8}, jfif, framed, rest}));
  Bytes bare = joined({{0xFF, 0xD8}, rest});
  ASSERT_TRUE(insertJpegSegments(bare, segments));
  EXPECT_EQ(bare, joined({{0xFF, 0xD8}, framed, rest}));

  Bytes notJpeg = {0x89, 'P', 'N', 'G'};
  EXPECT_FALSE(insertJpegSegments(notJpeg, segments));
  Bytes badJfif = joined({{0xFF, 0xD8, 0xFF, 0xE0, 0x7F, 0xFF}, rest});
  EXPECT_FALSE(insertJpegSegments(badJfif, segments)) << "an APP0 longer than the file";
  // The 16-bit length includes itself, so a segment carries at most 65533 bytes of data.
  EXPECT_FALSE(insertJpegSegments(bare, {{0xE1, Bytes(70000, 0)}})) << "more than a segment holds";
}

// A profile longer than a segment holds goes in numbered parts that join to it.
TEST(JpegSegments, SplitALongProfile) {
  ScanMetadata big = scan();
  // After the 14-byte head a segment has room for 65533 - 14 = 65519 bytes of profile. Two hold
  // 131038, too few for 140000, so it takes three, and four segments with Exif.
  big.space.profile.resize(140000);
  for (size_t i = 0; i < big.space.profile.size(); ++i) big.space.profile[i] = static_cast<uint8_t>(i % 251);
  const std::vector<JpegSegment> segments = jpegMetadataSegments(big);
  ASSERT_EQ(segments.size(), 4u);
  Bytes joined;
  for (size_t i = 1; i < segments.size(); ++i) {
    EXPECT_LE(segments[i].data.size(), 65533u);
    // Segment 0 is Exif, so the index i is also the part's number.
    EXPECT_EQ(segments[i].data[12], i) << "1-based";
    EXPECT_EQ(segments[i].data[13], 3) << "of three";
    joined.insert(joined.end(), segments[i].data.begin() + 14, segments[i].data.end());
  }
  EXPECT_EQ(joined, big.space.profile);
}

// The frame header's sampling factors, found past the other segments; none in a file cut
// before it.
TEST(JpegSegments, TellTheLumaSampling) {
  // The start marker and an APP0 with two bytes of data, which the search must step over by its
  // length to reach the frame header.
  const Bytes start = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0, 0};
  Bytes frame = start;
  // A baseline frame header: length 17, 8 bits, 16 by 16 pixels, three components of three bytes
  // each. The first component's 0x21 holds the horizontal factor 2 in its upper four bits and the
  // vertical factor 1 in its lower four.
  const Bytes sof = {0xFF, 0xC0, 0x00, 0x11, 8, 0, 16, 0, 16, 3, 1, 0x21, 0, 2, 0x11, 1, 3, 0x11, 1};
  frame.insert(frame.end(), sof.begin(), sof.end());
  uint8_t horizontal = 0, vertical = 0;
  ASSERT_TRUE(jpegLumaSampling(frame, horizontal, vertical));
  EXPECT_EQ(horizontal, 2);
  EXPECT_EQ(vertical, 1);
  // Twelve bytes keep the 8 of start and the frame's marker and length, but none of its contents.
  Bytes cut(frame.begin(), frame.begin() + 12);
  EXPECT_FALSE(jpegLumaSampling(cut, horizontal, vertical));
  EXPECT_FALSE(jpegLumaSampling(start, horizontal, vertical));
}

}  // namespace
