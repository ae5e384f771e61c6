/*
 * Cuts a coded level's bit stream into pieces, packs pieces back into a file, and decodes a file's
 * planes for comparison. The extent functions give the byte range that splitRows and replaceStream
 * work on, and decodePlanes takes the resulting file. Rows may start at any bit, so positions are
 * bit numbers counted from the start of the file, the top bit of each byte first.
 */
#include "CodedStream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "pcd/Layout.h"

namespace pcd::test {

namespace {

// Bit 10 is in byte 1, shifted down by 7 - 2 = 5.
bool bitAt(const std::vector<uint8_t>& file, size_t bit) { return file[bit / 8] >> (7 - bit % 8) & 1; }

uint32_t bitsAt(const std::vector<uint8_t>& file, size_t bit, unsigned count) {
  uint32_t value = 0;
  for (unsigned i = 0; i < count; ++i) value = value << 1 | bitAt(file, bit + i);
  return value;
}

void append(Bits& out, uint32_t value, unsigned count) {
  for (unsigned i = count; i-- > 0;) out.push_back(value >> i & 1);
}

size_t endSector(const std::vector<uint8_t>& file, uint32_t field) {
  return size_t{file[layout::kIpiOffset + field]} << 8 | file[layout::kIpiOffset + field + 1];
}

}  // namespace

std::vector<Piece> splitRows(const std::vector<uint8_t>& file, size_t begin, size_t end) {
  std::vector<size_t> starts;
  // The last position where a marker and its header still fit, so reading a header never passes
  // `end`. The subtraction is unsigned: the range must hold at least that many bits.
  const size_t last = end * 8 - layout::kMarkerBits - layout::kRowHeaderBits;
  for (size_t bit = begin * 8; bit <= last; ++bit) {
    if (bitsAt(file, bit, layout::kMarkerBits) == layout::kMarker) {
      starts.push_back(bit);
      // Goes to the marker's last bit; the loop's own step then moves past it.
      bit += layout::kMarkerBits - 1;
    }
  }
  std::vector<Piece> pieces;
  for (size_t i = 0; i < starts.size(); ++i) {
    const uint32_t header = bitsAt(file, starts[i] + layout::kMarkerBits, layout::kRowHeaderBits);
    Piece piece;
    // The plane is in the top two bits, the row number in the next 13, and the lowest bit is
    // ignored: 0x8006 is plane 2, row 3.
    piece.plane = static_cast<uint8_t>(header >> 14);
    piece.number = static_cast<uint16_t>(header >> 1 & 0x1FFF);
    const size_t from = starts[i] + layout::kMarkerBits + layout::kRowHeaderBits;
    // Nothing follows the last marker but filling, so its payload is left empty.
    const size_t to = i + 1 < starts.size() ? starts[i + 1] : from;
    for (size_t bit = from; bit < to; ++bit) piece.payload.push_back(bitAt(file, bit));
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

void replaceStream(std::vector<uint8_t>& file, size_t begin, size_t end, const std::vector<Piece>& pieces) {
  Bits bits;
  for (const Piece& piece : pieces) {
    if (!piece.raw) {
      append(bits, layout::kMarker, layout::kMarkerBits);
      append(bits, uint32_t{piece.plane} << 14 | uint32_t{piece.number} << 1, layout::kRowHeaderBits);
    }
    bits.insert(bits.end(), piece.payload.begin(), piece.payload.end());
  }
  // A fatal assertion returns from here before the file is touched, so pieces that do not fit
  // leave it as it was.
  ASSERT_LE(bits.size(), (end - begin) * 8) << "the rows do not fit the level's sectors";
  // Clearing the range first lets the loop below set 1-bits only, and leaves zeros after the last
  // piece.
  std::fill(file.begin() + static_cast<ptrdiff_t>(begin), file.begin() + static_cast<ptrdiff_t>(end), 0);
  for (size_t i = 0; i < bits.size(); ++i) {
    if (bits[i]) file[begin + i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
  }
}

StreamExtent fourBaseRows(const std::vector<uint8_t>& file) {
  return {size_t{layout::kFourBaseDataSector} * layout::kSectorBytes,
          endSector(file, layout::kIpiFourBaseEnd) * layout::kSectorBytes};
}

StreamExtent sixteenBaseRows(const std::vector<uint8_t>& file) {
  // These rows start a fixed number of sectors after the end of the 4Base data, so their place
  // depends on that level's length.
  return {(endSector(file, layout::kIpiFourBaseEnd) + layout::kSixteenBaseDataOffset) * layout::kSectorBytes,
          endSector(file, layout::kIpiSixteenBaseEnd) * layout::kSectorBytes};
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened fails the test but does not stop it; the caller then gets an
  // empty vector.
  EXPECT_TRUE(in) << path;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

CodedPlanes decodeOnThreads(const std::vector<uint8_t>& file, Level level, uint32_t threads) {
  MemorySource source(file.data(), file.size());
  Image image;
  image.setThreads(threads);
  CodedPlanes out;
  EXPECT_EQ(image.open(source, level), Error::Ok);
  EXPECT_EQ(image.level(), level);
  // Returns empty planes if the image did not open or presents another level, whose size would not
  // be the one asked for.
  if (!image.isOpen() || image.level() != level) return out;
  out.rows.resize(size_t{image.width()} * 3 * image.height());
  const Rect all{0, 0, static_cast<int16_t>(image.height()), static_cast<int16_t>(image.width() - 1)};
  EXPECT_EQ(image.read(all, out.rows.data(), size_t{image.width()} * 3), Error::Ok);
  // Taken after the read, which is what decodes the level.
  const Image::StoredPlanes planes = image.storedPlanes();
  if (planes.y == nullptr) return out;
  out.width = planes.width;
  out.height = planes.height;
  // Chroma has half the samples in each direction, so a quarter of the luma count.
  const size_t luma = size_t{planes.width} * planes.height, chroma = luma / 4;
  out.y.assign(planes.y, planes.y + luma);
  out.c1.assign(planes.c1, planes.c1 + chroma);
  out.c2.assign(planes.c2, planes.c2 + chroma);
  out.damagedRows = image.damagedRows();
  return out;
}

}  // namespace

// The single-threaded result is the reference and the one returned. If opening fails every time,
// the empty results match each other, but the failures are already recorded.
CodedPlanes decodePlanes(const std::vector<uint8_t>& file, Level level) {
  const CodedPlanes one = decodeOnThreads(file, level, 1);
  // Every processor, and three threads, whose bands and chunks fall elsewhere.
  for (const uint32_t threads : {0u, 3u}) {
    const CodedPlanes several = decodeOnThreads(file, level, threads);
    EXPECT_TRUE(several.y == one.y && several.c1 == one.c1 && several.c2 == one.c2) << threads << " threads' planes";
    EXPECT_TRUE(several.rows == one.rows) << threads << " threads' rows";
    EXPECT_EQ(several.damagedRows, one.damagedRows) << threads << " threads";
  }
  return one;
}

}  // namespace pcd::test
