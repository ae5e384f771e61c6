/*
 * Turns a scan's metadata into PNG chunks and JPEG segments, and splices such pieces into finished
 * files held in memory. The two metadata functions build payloads without framing; the insert
 * functions add lengths, markers or CRCs and find the place by walking the file's own structure.
 * They check before they change anything, and insert all pieces at once, so a failure leaves the
 * file as it was. The PNG helpers for big-endian values, CRCs and stored zlib streams serve this
 * and other writers.
 */
#include "MetadataSegments.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "ExifBlock.h"
#include "UtcTime.h"

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

namespace {

uint32_t big32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

// Entry n is what eight shift steps make of the byte n, with the CRC-32 polynomial in its
// bit-reversed form. The table is built on the first call.
const std::array<uint32_t, 256>& crcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// Takes and returns the raw running state, so that a chunk's type and data can be fed in one after
// the other without being joined. The inversions at the start and end belong to chunkCrc.
uint32_t updateCrc(uint32_t crc, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) crc = crcTable()[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

// The length field is not part of the sum. For type "IEND" with no data the result is 0xAE426082.
uint32_t chunkCrc(const std::string& type, const uint8_t* data, size_t size) {
  const uint32_t crc = updateCrc(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(type.data()), type.size());
  return updateCrc(crc, data, size) ^ 0xFFFFFFFFu;
}

}  // namespace

void putBig32(std::vector<uint8_t>& out, uint32_t v) {
  out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> stream = {0x78, 0x01};  // deflate with a 32 KiB window, its check bits
  constexpr size_t kBlock = 0xFFFF;
  size_t at = 0;
  // A do loop, so that empty input still gives one final block of length 0, which a deflate stream
  // needs. 70,000 bytes give blocks of 65,535 and 4,465, and a stream of 2 + 5 + 65,535 + 5 +
  // 4,465 + 4 = 70,016 bytes.
  do {
    const size_t length = std::min(kBlock, bytes.size() - at);
    const bool last = at + length == bytes.size();
    const auto l = static_cast<uint16_t>(length), complement = static_cast<uint16_t>(~l);
    // A stored block's header: the final flag in the lowest bit, with block type 0 and padding
    // above it, then the length and its complement, both little-endian.
    stream.insert(stream.end(), {uint8_t(last ? 1 : 0), uint8_t(l), uint8_t(l >> 8), uint8_t(complement),
                                 uint8_t(complement >> 8)});
    stream.insert(stream.end(), bytes.begin() + static_cast<ptrdiff_t>(at),
                  bytes.begin() + static_cast<ptrdiff_t>(at + length));
    at += length;
  } while (at < bytes.size());
  // Adler-32 of the uncompressed bytes. Both sums stay below 65521, so each fits its 16-bit half.
  // The single byte 97 gives a = 98 and b = 98, stored as 00 62 00 62; unlike the block lengths,
  // this is big-endian.
  uint32_t a = 1, b = 0;
  for (const uint8_t byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  putBig32(stream, b << 16 | a);
  return stream;
}

std::vector<PngChunk> pngMetadataChunks(const ScanMetadata& scan) {
  std::vector<PngChunk> chunks;
  if (scan.space.sRGB) {
    // Perceptual intent; gAMA's 1/2.2 and cHRM's white and primaries in units of 1e-5, as PNG
    // asks of an sRGB file for readers that do not know the sRGB chunk.
    chunks.push_back({"sRGB", {0}});
    std::vector<uint8_t> gamma, chromaticities;
    putBig32(gamma, 45455);
    for (const uint32_t v : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u}) putBig32(chromaticities, v);
    chunks.push_back({"gAMA", gamma});
    chunks.push_back({"cHRM", chromaticities});
  } else {
    // The profile's name (Latin-1, 1 to 79 bytes), a 0, compression method 0, the stream.
    std::vector<uint8_t> data(scan.space.description.begin(),
                              scan.space.description.begin() +
                                  static_cast<ptrdiff_t>(std::min<size_t>(79, scan.space.description.size())));
    data.insert(data.end(), {0, 0});
    const std::vector<uint8_t> stream = zlibStored(scan.space.profile);
    data.insert(data.end(), stream.begin(), stream.end());
    chunks.push_back({"iCCP", data});
  }
  chunks.push_back({"eXIf", exif::exifBlock(scan, exif::Container::Png)});
  if (scan.created != 0) {
    // The NUL is added as a char of its own: inside the literal it would end the conversion to
    // std::string, and anything after it would be lost.
    const std::string text = std::string("Creation Time") + '\0' + rfc1123Time(scan.created);
    chunks.push_back({"tEXt", {text.begin(), text.end()}});
  }
  if (!scan.xmp.empty()) {
    // Keyword, NUL, no compression (flag and method 0), no language, no translated keyword.
    std::string text = std::string("XML:com.adobe.xmp") + '\0' + '\0' + '\0' + '\0' + '\0' + scan.xmp;
    chunks.push_back({"iTXt", {text.begin(), text.end()}});
  }
  return chunks;
}

uint32_t pngCrc(const std::string& type, const std::vector<uint8_t>& data) {
  return chunkCrc(type, data.data(), data.size());
}

void appendPngChunk(std::vector<uint8_t>& file, const std::string& type, const uint8_t* data, size_t size) {
  putBig32(file, static_cast<uint32_t>(size));
  file.insert(file.end(), type.begin(), type.end());
  file.insert(file.end(), data, data + size);
  putBig32(file, chunkCrc(type, data, size));
}

bool insertPngChunks(std::vector<uint8_t>& png, const std::vector<PngChunk>& chunks) {
  if (png.size() < sizeof kPngSignature || std::memcmp(png.data(), kPngSignature, sizeof kPngSignature) != 0) {
    return false;
  }
  // Walk the chunks, each checked against the file's end, up to the first IDAT.
  size_t at = sizeof kPngSignature;
  // 12 bytes are the smallest chunk: length, type and CRC with no data. The subtraction cannot
  // wrap, since at never passes the file's end.
  while (png.size() - at >= 12) {
    const uint32_t length = big32(png.data() + at);
    if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0) {
      // The chunks are framed in a separate buffer first, so the image data behind them is moved
      // once rather than once per chunk.
      std::vector<uint8_t> inserted;
      for (const PngChunk& chunk : chunks) appendPngChunk(inserted, chunk.type, chunk.data.data(), chunk.data.size());
      png.insert(png.begin() + static_cast<ptrdiff_t>(at), inserted.begin(), inserted.end());
      return true;
    }
    // Compared by subtraction, so that a huge length cannot overflow a sum. After the signature,
    // an IHDR of 13 data bytes takes at from 8 to 8 + 12 + 13 = 33.
    if (length > png.size() - at - 12) return false;
    at += 12 + size_t{length};
  }
  return false;
}

namespace {

// A segment's length field counts itself and the data in 16 bits.
constexpr size_t kSegmentData = 0xFFFF - 2;

}  // namespace

std::vector<JpegSegment> jpegMetadataSegments(const ScanMetadata& scan) {
  std::vector<JpegSegment> segments;
  std::vector<uint8_t> exifData = {'E', 'x', 'i', 'f', 0, 0};
  const std::vector<uint8_t> block = exif::exifBlock(scan, exif::Container::Jpeg);
  exifData.insert(exifData.end(), block.begin(), block.end());
  if (exifData.size() <= kSegmentData) segments.push_back({0xE1, exifData});
  static const char kXmpName[] = "http://ns.adobe.com/xap/1.0/";
  // sizeof counts the literal's closing NUL, which is part of the identifier here and in the ICC
  // name below.
  std::vector<uint8_t> xmpData(kXmpName, kXmpName + sizeof kXmpName);
  xmpData.insert(xmpData.end(), scan.xmp.begin(), scan.xmp.end());
  if (!scan.xmp.empty() && xmpData.size() <= kSegmentData) segments.push_back({0xE1, xmpData});
  static const char kIccName[] = "ICC_PROFILE";
  constexpr size_t kHead = sizeof kIccName + 2, kPart = kSegmentData - kHead;
  const std::vector<uint8_t>& profile = scan.space.profile;
  // Rounded up: kHead is 12 + 2 = 14 and kPart 65,519, so a profile of 70,000 bytes takes two
  // segments, of 65,519 and 4,481 bytes. An empty profile gives none.
  const size_t count = (profile.size() + kPart - 1) / kPart;
  // Number and count are one byte each, so a profile that needs more than 255 segments is left out
  // whole.
  for (size_t i = 0; i < count && count <= 255; ++i) {
    std::vector<uint8_t> data(kIccName, kIccName + sizeof kIccName);
    data.insert(data.end(), {uint8_t(i + 1), uint8_t(count)});
    const size_t from = i * kPart, to = std::min(profile.size(), from + kPart);
    data.insert(data.end(), profile.begin() + static_cast<ptrdiff_t>(from), profile.begin() + static_cast<ptrdiff_t>(to));
    segments.push_back({0xE2, data});
  }
  return segments;
}

bool jpegLumaSampling(const std::vector<uint8_t>& jpeg, uint8_t& horizontal, uint8_t& vertical) {
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return false;
  size_t at = 2;
  // Segments up to the first start of frame, each length checked against the file.
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    const uint8_t marker = jpeg[at + 1];
    const size_t length = size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
    // The length counts its own two bytes but not the marker's, so the segment ends at at + 2 +
    // length.
    if (length < 2 || length > jpeg.size() - at - 2) return false;
    // C4, C8 and CC lie in the start-of-frame range but do not start a frame: they are Huffman
    // tables, a reserved marker and arithmetic coding conditioning.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Precision, height, width, components, then per component its id and factors.
      if (length < 11) return false;
      // The first component's factors come after marker 2, length 2, precision 1, height 2, width
      // 2, count 1 and id 1, which is 11 bytes. A length of 11 or more puts this byte inside the
      // segment. 0x22 gives 2 and 2, which is 4:2:0.
      const uint8_t factors = jpeg[at + 11];
      horizontal = factors >> 4;
      vertical = factors & 0x0F;
      return true;
    }
    at += 2 + length;
  }
  return false;
}

bool insertJpegSegments(std::vector<uint8_t>& jpeg, const std::vector<JpegSegment>& segments) {
  // Checked for all segments before the file is touched, because a longer one would not fit the
  // 16-bit length.
  for (const JpegSegment& segment : segments) {
    if (segment.data.size() > kSegmentData) return false;
  }
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return false;
  size_t at = 2;
  // A JFIF APP0 segment must stay first.
  if (jpeg[2] == 0xFF && jpeg[3] == 0xE0) {
    if (jpeg.size() < 6) return false;
    const size_t length = size_t{jpeg[4]} << 8 | jpeg[5];
    if (length < 2 || length > jpeg.size() - 4) return false;
    // The length is counted from offset 4, so this is the first byte after APP0: 20 for the usual
    // length of 16.
    at = 4 + length;
  }
  std::vector<uint8_t> inserted;
  for (const JpegSegment& segment : segments) {
    const size_t length = segment.data.size() + 2;
    inserted.insert(inserted.end(), {0xFF, segment.marker, uint8_t(length >> 8), uint8_t(length)});
    inserted.insert(inserted.end(), segment.data.begin(), segment.data.end());
  }
  jpeg.insert(jpeg.begin() + static_cast<ptrdiff_t>(at), inserted.begin(), inserted.end());
  return true;
}
