#pragma once
// The scan's metadata and the rows' colour space by the formats' own rules, for our PNG
// encoder and put into finished files for encoders that cannot write them themselves: PNG
// gets the space (an sRGB chunk with gAMA and cHRM for standard sRGB, else an iCCP chunk
// with the ICC profile), an eXIf chunk with the EXIF block and a tEXt chunk "Creation Time"
// before its first IDAT chunk; JPEG an APP1 segment "Exif" and the profile in APP2 segments
// "ICC_PROFILE" right after its start (and after a JFIF APP0 segment, which must come
// first).
#include <cstdint>
#include <string>
#include <vector>

#include "ScanMetadata.h"

// A PNG chunk's type and data; its length and CRC are the writer's.
struct PngChunk {
  std::string type;
  std::vector<uint8_t> data;
};

// The space's chunks, eXIf, and tEXt "Creation Time" when the time is known.
std::vector<PngChunk> pngMetadataChunks(const ScanMetadata& scan);

// A zlib stream of the bytes in stored (uncompressed) blocks, as iCCP takes it: a profile is
// a few hundred bytes, and no compressor is needed.
std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& bytes);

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

// A JPEG segment's marker (0xE1 for APP1) and data; its length is the writer's.
struct JpegSegment {
  uint8_t marker;
  std::vector<uint8_t> data;
};

// APP1: "Exif\0\0" and the block; APP2: "ICC_PROFILE\0", the segment's number from 1, their
// count, and up to 65 519 bytes of the profile each. A block too long for a segment is left out.
std::vector<JpegSegment> jpegMetadataSegments(const ScanMetadata& scan);

// False, the bytes untouched, when they are no JPEG file or a segment's data is too long.
bool insertJpegSegments(std::vector<uint8_t>& jpeg, const std::vector<JpegSegment>& segments);

// The luma's sampling factors that the file's first frame header states (horizontal,
// vertical); false when it has none.
bool jpegLumaSampling(const std::vector<uint8_t>& jpeg, uint8_t& horizontal, uint8_t& vertical);
