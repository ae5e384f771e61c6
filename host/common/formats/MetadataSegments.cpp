#include "MetadataSegments.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "ExifBlock.h"
#include "UtcTime.h"

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

namespace {

uint32_t big32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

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

uint32_t updateCrc(uint32_t crc, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) crc = crcTable()[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

uint32_t chunkCrc(const std::string& type, const uint8_t* data, size_t size) {
  const uint32_t crc = updateCrc(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(type.data()), type.size());
  return updateCrc(crc, data, size) ^ 0xFFFFFFFFu;
}

}  // namespace

void putBig32(std::vector<uint8_t>& out, uint32_t v) {
  out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

std::vector<PngChunk> pngMetadataChunks(const ScanMetadata& scan) {
  std::vector<PngChunk> chunks{{"eXIf", exif::exifBlock(scan)}};
  if (scan.created != 0) {
    const std::string text = std::string("Creation Time") + '\0' + rfc1123Time(scan.created);
    chunks.push_back({"tEXt", {text.begin(), text.end()}});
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
  while (png.size() - at >= 12) {
    const uint32_t length = big32(png.data() + at);
    if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0) {
      std::vector<uint8_t> inserted;
      for (const PngChunk& chunk : chunks) appendPngChunk(inserted, chunk.type, chunk.data.data(), chunk.data.size());
      png.insert(png.begin() + static_cast<ptrdiff_t>(at), inserted.begin(), inserted.end());
      return true;
    }
    if (length > png.size() - at - 12) return false;
    at += 12 + size_t{length};
  }
  return false;
}

std::vector<uint8_t> jpegExifData(const ScanMetadata& scan) {
  std::vector<uint8_t> data = {'E', 'x', 'i', 'f', 0, 0};
  const std::vector<uint8_t> block = exif::exifBlock(scan);
  data.insert(data.end(), block.begin(), block.end());
  // A segment's length field counts itself and the data in 16 bits.
  if (data.size() + 2 > 0xFFFF) return {};
  return data;
}

bool insertJpegExif(std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& app1Data) {
  if (app1Data.empty() || app1Data.size() + 2 > 0xFFFF) return false;
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return false;
  size_t at = 2;
  // A JFIF APP0 segment must stay first.
  if (jpeg[2] == 0xFF && jpeg[3] == 0xE0) {
    if (jpeg.size() < 6) return false;
    const size_t length = size_t{jpeg[4]} << 8 | jpeg[5];
    if (length < 2 || length > jpeg.size() - 4) return false;
    at = 4 + length;
  }
  const size_t length = app1Data.size() + 2;
  std::vector<uint8_t> segment = {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)};
  segment.insert(segment.end(), app1Data.begin(), app1Data.end());
  jpeg.insert(jpeg.begin() + static_cast<ptrdiff_t>(at), segment.begin(), segment.end());
  return true;
}
