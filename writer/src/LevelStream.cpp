/*
 * Writes the residual rows of a level as one run of bits, closed by an end marker and padded to
 * whole sectors. The total length is added up before anything is written, because the extra row
 * that may be needed to shift the end marker has to go first. That sum must therefore count
 * exactly the bits that putRow later puts out.
 */
#include "LevelStream.h"

#include "BitWriter.h"
#include "pcd/Layout.h"

namespace pcd::writer {

namespace {

constexpr uint64_t kSectorBits = uint64_t{layout::kSectorBytes} * 8;
constexpr uint64_t kEndMarginBits = 8 * 8;
constexpr uint64_t kRowFrameBits = layout::kMarkerBits + layout::kRowHeaderBits;

void putRowStart(BitWriter& bits, PlaneCode plane, uint32_t rowNumber) {
  bits.put(layout::kMarker, layout::kMarkerBits);
  // Plane (2 bits), row number (13 bits), a spare 0-bit.
  bits.put((uint32_t{static_cast<uint8_t>(plane)} << 14) | (rowNumber << 1), layout::kRowHeaderBits);
}

void putRow(BitWriter& bits, PlaneCode plane, uint32_t rowNumber, const int8_t* row, uint32_t width,
            const CodeTable& table) {
  putRowStart(bits, plane, rowNumber);
  for (uint32_t x = 0; x < width; ++x) bits.put(table.bits(row[x]), table.length(row[x]));
}

uint32_t rowNumber(PlaneCode plane, uint32_t row) { return plane == PlaneCode::Y ? row : 2 * row; }

// Mirrors putRow: the code length of each residual, plus one marker and header per row. A change
// to the row format must be made in both.
uint64_t rowsBits(const CodedPlane& coded) {
  uint64_t bits = 0;
  for (const int8_t residual : coded.residuals->values) bits += coded.table->length(residual);
  return bits + kRowFrameBits * coded.residuals->height;
}

// A marker starting exactly on a sector boundary has the whole sector left, so it is not too late.
bool endTooLate(uint64_t endMarkerBit) { return kSectorBits - endMarkerBit % kSectorBits < kEndMarginBits; }

}  // namespace

std::vector<uint8_t> writeLevelStream(const std::vector<CodedPlane>& planes, uint32_t endRow, bool endMargin) {
  uint64_t endMarkerBit = 0;
  for (const CodedPlane& coded : planes) endMarkerBit += rowsBits(coded);
  BitWriter bits;
  if (endMargin && endTooLate(endMarkerBit)) {
    const CodedPlane& first = planes.front();
    // This needs a code word for 0 in the first table, which buildCodeTables keeps in each table.
    const std::vector<int8_t> zeros(first.residuals->width, 0);
    putRow(bits, first.plane, 0, zeros.data(), first.residuals->width, *first.table);
  }
  for (const CodedPlane& coded : planes) {
    const ResidualPlane& residuals = *coded.residuals;
    for (uint32_t y = 0; y < residuals.height; ++y) {
      putRow(bits, coded.plane, rowNumber(coded.plane, y), residuals.row(y), residuals.width, *coded.table);
    }
  }
  // The end marker carries the Y plane code whichever plane came last.
  putRowStart(bits, PlaneCode::Y, endRow);
  return bits.finish(layout::kSectorBytes);
}

}  // namespace pcd::writer
