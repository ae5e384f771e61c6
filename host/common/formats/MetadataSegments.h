#pragma once
// The scan's metadata put into a finished PNG or JPEG file by the formats' own rules, for
// encoders that cannot write it themselves: PNG gets an eXIf chunk with the EXIF block and
// a tEXt chunk "Creation Time" before its first IDAT chunk; JPEG an APP1 segment "Exif"
// right after its start (and after a JFIF APP0 segment, which must come first).
#include <cstdint>
#include <string>
#include <vector>

#include "ScanMetadata.h"

// A PNG chunk's type and data; its length and CRC are the writer's.
struct PngChunk {
  std::string type;
  std::vector<uint8_t> data;
};

// eXIf, and tEXt "Creation Time" when the time is known.
std::vector<PngChunk> pngMetadataChunks(const ScanMetadata& scan);

// The CRC-32 PNG puts after each chunk, over its type and data.
uint32_t pngCrc(const std::string& type, const std::vector<uint8_t>& data);

// Appends the value as PNG's fields hold them, big-endian.
void putBig32(std::vector<uint8_t>& out, uint32_t v);

// The eight bytes a PNG file starts with.
extern const uint8_t kPngSignature[8];

// Appends the chunk as PNG frames it: its data's length, its type, the data, the CRC.
void appendPngChunk(std::vector<uint8_t>& file, const std::string& type, const uint8_t* data, size_t size);

// False, the bytes untouched, when they are no PNG file with an IDAT chunk.
bool insertPngChunks(std::vector<uint8_t>& png, const std::vector<PngChunk>& chunks);

// The APP1 segment's data: "Exif\0\0" and the block; empty when it cannot fit a segment.
std::vector<uint8_t> jpegExifData(const ScanMetadata& scan);

// False, the bytes untouched, when they are no JPEG file or the data does not fit a segment.
bool insertJpegExif(std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& app1Data);
