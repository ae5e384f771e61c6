// The coded levels as the fixture writer lays them out: header fields, sectors, code tables
// and rows checked on written files by a reader of the tests' own, and the planes the writer
// reports against a plain rework of the closed loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>

#include "CodeRules.h"
#include "CodedStream.h"
#include "CodedWalk.h"
#include "Fixtures.h"
#include "pcd/Interpolate.h"
#include "pcd/Layout.h"
#include "pcd/Scene.h"

namespace {

using pcd::Level;
using pcd::test::ParsedTable;
using pcd::test::WalkedLevel;
using pcd::writer::CodedPlanes;
using pcd::writer::Planes;
namespace layout = pcd::layout;

constexpr size_t kSector = layout::kSectorBytes;
// 64-bit, so bit positions compared with it stay 64-bit. The end-marker cases below count a sector
// as 16384 bits, which is 2048 bytes.
constexpr uint64_t kSectorBits = uint64_t{kSector} * 8;

// A scene, or "random": every plane of every level drawn at random, so that the residuals
// take more values than the tables can code and reach past what a byte holds.
struct Case {
  const char* scene;
  uint8_t rotation;
  Level highest;
};

// Gives names such as random_r3_16base. A level other than 16Base reads as _4base, so the cases of
// one suite must differ in scene, rotation or that suffix to keep their names unique.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.scene) + "_r" + std::to_string(info.param.rotation) +
         (info.param.highest == Level::SixteenBase ? "_16base" : "_4base");
}

bool isRandom(const Case& c) { return std::strcmp(c.scene, "random") == 0; }

// The fixed seed matters: write and targetsOf each call this on their own, and the comparison
// holds only because both get the same samples. Base, 4Base and 16Base are drawn independently, so
// no level predicts the next one well. The remaining raw levels stay neutral.
pcd::writer::FullLevels randomLevels() {
  std::mt19937 random(20260101);
  pcd::writer::FullLevels levels;
  levels.raw = pcd::writer::neutralLevels();
  levels.coded.fourBase = Planes(1536, 1024, 0, 0, 0);
  levels.coded.sixteenBase = Planes(3072, 2048, 0, 0, 0);
  for (Planes* level : {&levels.raw[static_cast<size_t>(Level::Base)], &levels.coded.fourBase, &levels.coded.sixteenBase}) {
    for (std::vector<uint8_t>* plane : {&level->y, &level->c1, &level->c2}) {
      // Keeps the top 8 of the generator's 32 bits. The order of levels and planes fixes which
      // sample gets which draw.
      for (uint8_t& sample : *plane) sample = static_cast<uint8_t>(random() >> 24);
    }
  }
  return levels;
}

// The levels the writer aims at, made as it makes them from the scene.
pcd::writer::FullLevels targetsOf(const Case& c) {
  // There is no picture behind the random case, so it skips scene making, turning and encoding.
  if (isRandom(c)) return randomLevels();
  pcd::writer::RgbImage upright, stored;
  std::string error;
  EXPECT_TRUE(pcd::writer::makeFullSizeScene(c.scene, c.rotation, upright));
  EXPECT_TRUE(pcd::writer::storeLandscape(upright, c.rotation, stored, error)) << error;
  return pcd::writer::encodeFullLevels(stored);
}

struct Written {
  std::vector<uint8_t> pac;
  CodedPlanes decoded;
};

// Random levels go straight to assemble, while a scene takes the full path from picture to file.
// Both fill `decoded` with the planes the writer says a reader will get, and the tests then check
// that claim against the bytes in `pac`.
Written write(const Case& c) {
  Written w;
  pcd::writer::PacFields fields;
  fields.rotation = c.rotation;
  if (isRandom(c)) {
    w.pac = pcd::writer::assemble(fields, randomLevels(), c.highest, &w.decoded);
    return w;
  }
  std::string error;
  EXPECT_TRUE(pcd::writer::writeFullSizeScenePac(c.scene, c.rotation, w.pac, error, c.highest, &w.decoded)) << error;
  return w;
}

// The caller must make sure that both bytes lie inside the file. The first byte is the high one:
// 0x01 0x80 gives 384.
uint32_t bigEndian16(const std::vector<uint8_t>& pac, size_t at) { return uint32_t{pac[at]} << 8 | pac[at + 1]; }
uint8_t ipi(const std::vector<uint8_t>& pac, size_t at) { return pac[layout::kIpiOffset + at]; }
uint32_t fourBaseEnd(const std::vector<uint8_t>& pac) { return bigEndian16(pac, layout::kIpiOffset + layout::kIpiFourBaseEnd); }
uint32_t sixteenBaseEnd(const std::vector<uint8_t>& pac) {
  return bigEndian16(pac, layout::kIpiOffset + layout::kIpiSixteenBaseEnd);
}

// Checks the half-open range [from, to). The caller must keep from <= to <= pac.size(); an empty
// range counts as zero.
bool zeroFrom(const std::vector<uint8_t>& pac, size_t from, size_t to) {
  return std::all_of(pac.begin() + static_cast<std::ptrdiff_t>(from), pac.begin() + static_cast<std::ptrdiff_t>(to),
                     [](uint8_t b) { return b == 0; });
}

// Base as stored: row pairs of two Y rows, then a C1 and a C2 row of half the width.
Planes storedBase(const std::vector<uint8_t>& pac) {
  const pcd::LevelGeometry g = pcd::geometry(Level::Base);
  Planes base(g.width, g.height, 0, 0, 0);
  const size_t half = g.width / 2;
  for (size_t k = 0; k < g.pairs(); ++k) {
    // At a width of 768 a pair holds 1536 bytes of Y, then C1 at byte 1536 and C2 at byte 1920,
    // 2304 bytes in all.
    const uint8_t* pair = pac.data() + g.offset + k * g.pairBytes();
    std::copy_n(pair, 2 * g.width, base.y.begin() + static_cast<std::ptrdiff_t>(2 * k * g.width));
    std::copy_n(pair + 2 * g.width, half, base.c1.begin() + static_cast<std::ptrdiff_t>(k * half));
    std::copy_n(pair + 2 * g.width + half, half, base.c2.begin() + static_cast<std::ptrdiff_t>(k * half));
  }
  return base;
}

// Tables back to back from `at`; fails the test unless each parses.
std::vector<ParsedTable> parseTables(const std::vector<uint8_t>& pac, size_t at, size_t count, size_t room) {
  // `room` is shared by all the tables: each parse sees what the earlier ones left, so a table
  // running past the end of its sectors fails instead of reading the data that follows. The
  // results keep file order, which callers rely on to match tables to planes.
  std::vector<ParsedTable> tables(count);
  size_t used = 0;
  for (ParsedTable& table : tables) {
    std::string error;
    EXPECT_TRUE(pcd::test::parseTable(pac.data() + at + used, room - used, table, error)) << error;
    used += table.bytes;
    pcd::test::expectCodeRules(table);
  }
  return tables;
}

// The sectors are the half-open range [firstSector, endSector). The difference is unsigned, so
// callers must have endSector at or above firstSector, or it wraps to a huge length.
WalkedLevel walk(const std::vector<uint8_t>& pac, uint32_t firstSector, uint32_t endSector,
                 const std::vector<ParsedTable>& tables, Level level) {
  const pcd::LevelSize size = pcd::levelSize(level);
  WalkedLevel walked;
  std::string error;
  EXPECT_TRUE(pcd::test::walkLevel(pac.data() + size_t{firstSector} * kSector,
                                   size_t{endSector - firstSector} * kSector, tables, size.width, size.height, walked,
                                   error))
      << error;
  return walked;
}

// Every run of 23 or more 1-bits in the stream ends where a marker's 1-bits end: no false
// marker anywhere, not even off the code boundaries.
void expectOnlyTrueMarkers(const uint8_t* stream, uint64_t bits, const WalkedLevel& walked) {
  // A marker's 1-bits fill markerBit to markerBit + 22, so its first 0-bit is at markerBit + 23.
  // The set holds these positions, with the end marker's among them. A 1-bit just before a marker
  // lengthens the run but leaves its end in place, so it is still accepted.
  std::set<uint64_t> markerEnds = {walked.endMarkerBit + 23};
  for (const auto& row : walked.rows) markerEnds.insert(row.markerBit + 23);
  uint64_t run = 0;
  size_t falseRuns = 0;
  for (uint64_t at = 0; at < bits; ++at) {
    // Bits count from the top of each byte: bit 0 is 0x80 of byte 0 and bit 9 is 0x40 of byte 1.
    if (stream[at / 8] >> (7 - at % 8) & 1) {
      ++run;
      continue;
    }
    // A run is judged at the 0-bit that ends it, when `at` is the position just past its last
    // 1-bit.
    if (run >= 23 && markerEnds.count(at) == 0) ++falseRuns;
    run = 0;
  }
  EXPECT_EQ(falseRuns, 0u);
}

// The rows in the writer's order: every row of each plane in turn, from 0 down, the first
// of them at the first bit; a leading row of zeros numbered 0 is allowed at 4Base.
void expectRowOrder(const WalkedLevel& walked, Level level) {
  const uint32_t height = pcd::levelSize(level).height;
  std::vector<std::pair<uint8_t, uint32_t>> want;
  // 4Base codes luma alone. 16Base codes luma as plane 0 and the chroma planes as 2 and 3.
  const std::vector<uint8_t> planes = level == Level::FourBase ? std::vector<uint8_t>{0} : std::vector<uint8_t>{0, 2, 3};
  for (const uint8_t plane : planes) {
    // Chroma rows are numbered in luma rows, so they go 0, 2, 4 and so on. With a height of 2048
    // this wants 2048 luma rows and 1024 of each chroma plane, 4096 in all.
    for (uint32_t n = 0; n < height; n += plane == 0 ? 1 : 2) want.emplace_back(plane, n);
  }
  size_t first = 0;
  // The extra row is recognised by the count alone, one more than wanted. It must then be numbered
  // 0 and hold nothing but zeros, so a duplicated picture row does not pass for it.
  if (level == Level::FourBase && walked.rows.size() == want.size() + 1) {
    first = 1;
    EXPECT_EQ(walked.rows[0].number, 0u);
    EXPECT_TRUE(std::all_of(walked.rows[0].residuals.begin(), walked.rows[0].residuals.end(),
                            [](int8_t r) { return r == 0; }));
  }
  // A failed ASSERT leaves this helper but not the test that called it, which goes on with its own
  // checks.
  ASSERT_EQ(walked.rows.size() - first, want.size());
  ASSERT_FALSE(walked.rows.empty());
  EXPECT_EQ(walked.rows[0].markerBit, 0u);
  for (size_t i = 0; i < want.size(); ++i) {
    const auto& row = walked.rows[first + i];
    ASSERT_EQ(std::make_pair(row.plane, row.number), want[i]) << "row " << first + i << " of the stream";
  }
  EXPECT_EQ(walked.endRow, height);
}

// The walked rows applied (a repeated row overwrites) on the prediction from `below`.
std::vector<uint8_t> rebuild(const std::vector<uint8_t>& below, uint32_t width, uint32_t height,
                             const WalkedLevel& walked, uint8_t plane) {
  // The result is twice as wide and twice as high as `below`. Residuals start at zero, so a row
  // missing from the stream would show the bare prediction.
  std::vector<int8_t> residuals(size_t{4} * width * height, 0);
  for (const auto& row : walked.rows) {
    if (row.plane != plane) continue;
    // Undoes the luma numbering of chroma rows: number 6 of plane 2 is row 3 of that plane.
    const uint32_t y = plane == 0 ? row.number : row.number / 2;
    // Rows are copied in stream order and the last one wins. A leading row of zeros numbered 0 is
    // therefore replaced by the real row 0.
    std::copy(row.residuals.begin(), row.residuals.end(), residuals.begin() + static_cast<std::ptrdiff_t>(size_t{y} * 2 * width));
  }
  std::vector<uint8_t> out(residuals.size());
  for (uint32_t ty = 0; ty < 2 * height; ++ty) {
    pcd::predictAndAdd(below.data(), width, height, width, ty, residuals.data() + size_t{ty} * 2 * width,
                       out.data() + size_t{ty} * 2 * width);
  }
  return out;
}

// The prediction alone, at twice the width and height. It serves the 4Base chroma, which has no
// residuals, and is the starting point of closedLoop.
std::vector<uint8_t> interpolated(const std::vector<uint8_t>& below, uint32_t width, uint32_t height) {
  std::vector<uint8_t> out(size_t{4} * width * height);
  for (uint32_t ty = 0; ty < 2 * height; ++ty) {
    pcd::interpolateRow(below.data(), width, height, width, ty, out.data() + size_t{ty} * 2 * width);
  }
  return out;
}

class CodedWriter : public ::testing::TestWithParam<Case> {};

TEST_P(CodedWriter, HeaderAndSectorsFollowTheLayout) {
  const Case& c = GetParam();
  const Written w = write(c);
  const std::vector<uint8_t>& pac = w.pac;
  // Guards the reads below, which index the header and the 4Base table sector directly.
  ASSERT_GT(pac.size(), size_t{layout::kFourBaseDataSector} * kSector);
  const bool sixteen = c.highest == Level::SixteenBase;

  const uint8_t attribute = ipi(pac, layout::kIpiAttribute);
  EXPECT_EQ(attribute & layout::kRotationMask, c.rotation);
  // The field counts coded levels above Base: 1 for a file up to 4Base, 2 up to 16Base.
  EXPECT_EQ(attribute >> layout::kHighestShift & layout::kHighestMask, sixteen ? 2 : 1);
  EXPECT_EQ(attribute >> layout::kClassShift & layout::kClassMask, 0);
  EXPECT_EQ(bigEndian16(pac, layout::kIpiOffset + layout::kIpiExtensionEnd), 0u);
  EXPECT_EQ(ipi(pac, layout::kIpiInterleave), 1);
  for (size_t i = 0; i < layout::kCopiedIpiBytes; ++i) {
    // The copies are grouped by byte, not by block: the four copies of byte i sit together at 4 *
    // i to 4 * i + 3.
    for (size_t j = 0; j < 4; ++j) {
      EXPECT_EQ(pac[offsetof(layout::SectorZero, copies) + 4 * i + j], ipi(pac, layout::kIpiAttribute + i)) << i;
    }
  }

  const uint32_t v = fourBaseEnd(pac);
  // The file stops exactly at the end sector its header names, so each level's end field also
  // gives the length of a file that goes no higher.
  EXPECT_EQ(pac.size(), size_t{sixteen ? sixteenBaseEnd(pac) : v} * kSector);
  if (!sixteen) {
    EXPECT_EQ(sixteenBaseEnd(pac), 0u);
  }
  // Sector 384 is where a file with Base as its highest level ends: 0xC0000 bytes in sectors of
  // 2048. From there to the 4Base table all is padding.
  EXPECT_TRUE(zeroFrom(pac, 384 * kSector, layout::kFourBaseTableSector * kSector));
  const std::vector<ParsedTable> fourBaseTable = parseTables(pac, layout::kFourBaseTableSector * kSector, 1, kSector);
  EXPECT_LE(fourBaseTable[0].entries.size(), 253u);
  EXPECT_TRUE(zeroFrom(pac, layout::kFourBaseTableSector * kSector + fourBaseTable[0].bytes,
                       layout::kFourBaseDataSector * kSector));
  if (!sixteen) return;
  EXPECT_TRUE(zeroFrom(pac, size_t{v} * kSector, size_t{v + layout::kSixteenBaseTableOffset} * kSector));
  const size_t tablesAt = size_t{v + layout::kSixteenBaseTableOffset} * kSector;
  const std::vector<ParsedTable> tables = parseTables(pac, tablesAt, 3, 2 * kSector);
  const size_t tableBytes = tables[0].bytes + tables[1].bytes + tables[2].bytes;
  // The three tables share one limit of a sector and a half, tighter than the two sectors
  // parseTables lets them use here.
  EXPECT_LE(tableBytes, 3072u);
  EXPECT_TRUE(zeroFrom(pac, tablesAt + tableBytes, size_t{v + layout::kSixteenBaseDataOffset} * kSector));
}

TEST_P(CodedWriter, RowsFollowTheWriterRulesAndRebuildTheDecodedPlanes) {
  const Case& c = GetParam();
  const Written w = write(c);
  const std::vector<uint8_t>& pac = w.pac;
  const uint32_t v = fourBaseEnd(pac);
  ASSERT_GT(v, layout::kFourBaseDataSector);
  // Both checks must come before walk, which subtracts the sector numbers and reads up to sector
  // v.
  ASSERT_LE(size_t{v} * kSector, pac.size());

  const std::vector<ParsedTable> fourBaseTable = parseTables(pac, layout::kFourBaseTableSector * kSector, 1, kSector);
  const WalkedLevel four = walk(pac, layout::kFourBaseDataSector, v, fourBaseTable, Level::FourBase);
  expectRowOrder(four, Level::FourBase);
  // The end marker starts at least 8 bytes before the end of the sector before V.
  EXPECT_EQ(layout::kFourBaseDataSector + four.endMarkerBit / kSectorBits, v - 1);
  // 64 bits are 8 bytes, so the last allowed start is bit 16320 of the sector. CodedWriterEnd
  // below tests both sides of this limit.
  EXPECT_LE(four.endMarkerBit % kSectorBits, kSectorBits - 64);
  const size_t fourBaseAt = layout::kFourBaseDataSector * kSector;
  // Rounds up to the first whole byte after the marker: an end at bit 17 starts the check at byte
  // 3. Unused bits in the marker's last byte are not checked.
  EXPECT_TRUE(zeroFrom(pac, fourBaseAt + (four.endBit + 7) / 8, size_t{v} * kSector));
  expectOnlyTrueMarkers(pac.data() + fourBaseAt, four.endBit, four);

  const Planes base = storedBase(pac);
  const Planes& decoded4 = w.decoded.fourBase;
  ASSERT_EQ(decoded4.width, 1536u);
  EXPECT_EQ(rebuild(base.y, base.width, base.height, four, 0), decoded4.y);
  // 4Base chroma must be plain interpolation of the stored Base chroma. These planes matter
  // further on, as the 16Base chroma is predicted from them.
  EXPECT_EQ(interpolated(base.c1, base.width / 2, base.height / 2), decoded4.c1);
  EXPECT_EQ(interpolated(base.c2, base.width / 2, base.height / 2), decoded4.c2);

  if (c.highest != Level::SixteenBase) {
    // A level that was not written is reported as planes of zero width.
    EXPECT_EQ(w.decoded.sixteenBase.width, 0u);
    return;
  }
  const uint32_t first = v + layout::kSixteenBaseDataOffset, end = sixteenBaseEnd(pac);
  ASSERT_GT(end, first);
  ASSERT_LE(size_t{end} * kSector, pac.size());
  const std::vector<ParsedTable> tables =
      parseTables(pac, size_t{v + layout::kSixteenBaseTableOffset} * kSector, 3, 2 * kSector);
  const WalkedLevel sixteen = walk(pac, first, end, tables, Level::SixteenBase);
  expectRowOrder(sixteen, Level::SixteenBase);
  // The end sector is the one after the end marker's last byte.
  EXPECT_EQ(first + (sixteen.endBit - 1) / kSectorBits, end - 1);
  EXPECT_TRUE(zeroFrom(pac, size_t{first} * kSector + (sixteen.endBit + 7) / 8, size_t{end} * kSector));
  expectOnlyTrueMarkers(pac.data() + size_t{first} * kSector, sixteen.endBit, sixteen);

  const Planes& decoded16 = w.decoded.sixteenBase;
  ASSERT_EQ(decoded16.width, 3072u);
  // The prediction comes from 4Base as decoded, not from its target, because a reader has nothing
  // else to predict from. With the target, the 4Base errors would carry over into 16Base.
  EXPECT_EQ(rebuild(decoded4.y, decoded4.width, decoded4.height, sixteen, 0), decoded16.y);
  EXPECT_EQ(rebuild(decoded4.c1, decoded4.width / 2, decoded4.height / 2, sixteen, 2), decoded16.c1);
  EXPECT_EQ(rebuild(decoded4.c2, decoded4.width / 2, decoded4.height / 2, sixteen, 3), decoded16.c2);
}

// The closed loop done plainly for one plane: the prediction from the level below as
// decoded, the target minus it clipped to a byte and then to the nearest residual the table
// codes (the one nearer zero on a tie), the sum clamped.
struct LoopCount {
  size_t wrong = 0;      // samples where `decoded` is not that
  size_t offTarget = 0;  // samples where that is not the target
};

LoopCount closedLoop(const std::vector<uint8_t>& below, uint32_t width, uint32_t height,
                     const std::vector<uint8_t>& target, const ParsedTable& table, const std::vector<uint8_t>& decoded) {
  int nearest[256];  // by the clipped residual + 128
  for (int d = -128; d < 128; ++d) {
    // The table must have at least one entry, as this one is the first candidate for every
    // difference.
    int best = table.entries[0].residual;
    for (const auto& e : table.entries) {
      const int closer = std::abs(e.residual - d) - std::abs(best - d);
      // For a difference of 2 and entries 1 and 3, both are 1 away and the tie goes to 1. If both
      // are also equally far from zero, the earlier entry stays.
      if (closer < 0 || (closer == 0 && std::abs(e.residual) < std::abs(best))) best = e.residual;
    }
    nearest[d + 128] = best;
  }
  const std::vector<uint8_t> prediction = interpolated(below, width, height);
  LoopCount count;
  for (size_t i = 0; i < prediction.size(); ++i) {
    // A target of 250 over a prediction of 100 needs 150, which is clipped to 127. If the table
    // codes 127 the sample becomes 227: correct for the loop, but off target.
    const int residual = nearest[std::clamp(target[i] - prediction[i], -128, 127) + 128];
    const int want = std::clamp(prediction[i] + residual, 0, 255);
    count.wrong += decoded[i] != want;
    count.offTarget += want != target[i];
  }
  return count;
}

// Each sample the rounded mean of a 2x2 block.
std::vector<uint8_t> boxReduced(const std::vector<uint8_t>& plane, uint32_t width) {
  const size_t height = plane.size() / width;
  std::vector<uint8_t> out;
  for (size_t y = 0; y < height; y += 2) {
    for (size_t x = 0; x < width; x += 2) {
      const uint8_t* p = plane.data() + y * width + x;
      // Adding 2 before dividing by 4 rounds halves up: 1, 1, 2 and 2 sum to 6 and give 2. Both
      // dimensions of the plane must be even.
      out.push_back(static_cast<uint8_t>((p[0] + p[1] + p[width] + p[width + 1] + 2) / 4));
    }
  }
  return out;
}

TEST_P(CodedWriter, DecodedPlanesAreTheClosedLoopOfTheTargets) {
  const Case& c = GetParam();
  const Written w = write(c);
  // The targets are made afresh here and not taken from the writer, so the file is checked against
  // its input and not against itself.
  const pcd::writer::FullLevels targets = targetsOf(c);
  const Planes base = storedBase(w.pac);
  const Planes& target4 = targets.coded.fourBase;
  const Planes& target16 = targets.coded.sixteenBase;
  // Base is stored uncoded and must match its target exactly, as every prediction above starts
  // from it.
  EXPECT_EQ(base.y, targets.raw[static_cast<size_t>(Level::Base)].y);
  EXPECT_EQ(base.c1, targets.raw[static_cast<size_t>(Level::Base)].c1);
  EXPECT_EQ(base.c2, targets.raw[static_cast<size_t>(Level::Base)].c2);
  if (!isRandom(c)) {
    // Base from 4Base, 4Base from 16Base, each a box reduction of the level above.
    for (const auto& [from, to] : {std::make_pair(&target4, &base), std::make_pair(&target16, &target4)}) {
      EXPECT_EQ(boxReduced(from->y, from->width), to->y);
      EXPECT_EQ(boxReduced(from->c1, from->width / 2), to->c1);
      EXPECT_EQ(boxReduced(from->c2, from->width / 2), to->c2);
    }
  }

  const std::vector<ParsedTable> fourBaseTable = parseTables(w.pac, layout::kFourBaseTableSector * kSector, 1, kSector);
  const Planes& decoded4 = w.decoded.fourBase;
  const LoopCount four = closedLoop(base.y, base.width, base.height, target4.y, fourBaseTable[0], decoded4.y);
  EXPECT_EQ(four.wrong, 0u);
  size_t offTarget = four.offTarget;

  if (c.highest == Level::SixteenBase) {
    const uint32_t v = fourBaseEnd(w.pac);
    const std::vector<ParsedTable> tables =
        parseTables(w.pac, size_t{v + layout::kSixteenBaseTableOffset} * kSector, 3, 2 * kSector);
    const Planes& decoded16 = w.decoded.sixteenBase;
    // Chroma is half the luma size each way, 768 by 512 at 4Base, and closedLoop doubles it to the
    // 16Base chroma size.
    const uint32_t cw = decoded4.width / 2, ch = decoded4.height / 2;
    const LoopCount planes[] = {
        closedLoop(decoded4.y, decoded4.width, decoded4.height, target16.y, tables[0], decoded16.y),
        closedLoop(decoded4.c1, cw, ch, target16.c1, tables[1], decoded16.c1),
        closedLoop(decoded4.c2, cw, ch, target16.c2, tables[2], decoded16.c2)};
    for (const LoopCount& plane : planes) {
      EXPECT_EQ(plane.wrong, 0u);
      // Missing the target is not an error in itself, so it is only added up here and judged by
      // scene at the end. The marker scene is held to neither outcome.
      offTarget += plane.offTarget;
    }
    if (isRandom(c)) {
      // More residual values than room for them: each table kept to its limit exactly.
      EXPECT_EQ(fourBaseTable[0].entries.size(), 253u);
      EXPECT_EQ(tables[0].entries.size() + tables[1].entries.size() + tables[2].entries.size(), 767u);
    }
  }
  // A smooth picture is held exactly; random samples cannot be.
  if (std::strcmp(c.scene, "gradient") == 0) {
    EXPECT_EQ(offTarget, 0u);
  } else if (isRandom(c)) {
    EXPECT_GT(offTarget, 0u);
  }
}

// The decoder rebuilds, at each coded level the file holds, exactly the planes the writer
// says a reader rebuilds.
TEST_P(CodedWriter, DecoderRebuildsTheWritersPlanes) {
  const Case& c = GetParam();
  const Written w = write(c);
  for (const Level level : {Level::FourBase, Level::SixteenBase}) {
    // Relies on the enum order, with 4Base below 16Base. A 16Base file is decoded at both levels,
    // so stopping early at 4Base is covered too.
    if (level > c.highest) continue;
    SCOPED_TRACE(level == Level::FourBase ? "4Base" : "16Base");
    const Planes& want = level == Level::FourBase ? w.decoded.fourBase : w.decoded.sixteenBase;
    const pcd::test::CodedPlanes got = pcd::test::decodePlanes(w.pac, level);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.damagedRows, 0u);
    // Compared inside EXPECT_TRUE so that a mismatch does not print planes of millions of samples.
    EXPECT_TRUE(got.y == want.y && got.c1 == want.c1 && got.c2 == want.c2);
  }
}

// The full-size picture comes back upright at the highest level, within the rounding of its
// colours and what the residuals could not reach.
class CodedRoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(CodedRoundTrip, DecoderPresentsThePictureUpright) {
  const Case& c = GetParam();
  pcd::writer::RgbImage upright;
  ASSERT_TRUE(pcd::writer::makeFullSizeScene(c.scene, c.rotation, upright));
  // A 4Base file holds half the size each way, so the picture it should give is the original
  // averaged over 2x2 blocks.
  const pcd::writer::RgbImage want =
      c.highest == Level::SixteenBase ? upright : pcd::test::boxFilter(upright, 2);
  const pcd::test::Decoded got = pcd::test::decodeAll(write(c).pac, c.highest);
  ASSERT_EQ(got.width, want.width);
  ASSERT_EQ(got.height, want.height);
  double squares = 0;
  for (uint32_t y = 0; y < want.height; ++y) {
    for (uint32_t x = 0; x < want.width; ++x) {
      for (int channel = 0; channel < 3; ++channel) {
        // The decoder's pixels are in BGR order and the picture's in RGB, so channel 0, red, is
        // read from index 2.
        const int error = got.upright(x, y)[2 - channel] - want.at(x, y)[channel];
        squares += error * error;
      }
    }
  }
  const double samples = 3.0 * want.width * want.height;
  // The peak signal-to-noise ratio must reach 40 dB, which allows a mean squared error of about
  // 6.5 per sample. The floor of 1 keeps an exact match from dividing by zero.
  EXPECT_GE(10 * std::log10(255.0 * 255.0 * samples / std::max(squares, 1.0)), 40.0);
}

// Each rotation appears once. The random case fills the tables to their limits, and the 4Base case
// takes the early exits for files without 16Base.
INSTANTIATE_TEST_SUITE_P(Scenes, CodedWriter,
                         ::testing::Values(Case{"gradient", 0, Level::SixteenBase}, Case{"marker", 1, Level::SixteenBase},
                                           Case{"random", 3, Level::SixteenBase}, Case{"gradient", 2, Level::FourBase}),
                         caseName);
// The random case is left out because it has no source picture to compare with.
INSTANTIATE_TEST_SUITE_P(Rotations, CodedRoundTrip,
                         ::testing::Values(Case{"gradient", 0, Level::SixteenBase}, Case{"marker", 1, Level::SixteenBase},
                                           Case{"gradient", 2, Level::FourBase}, Case{"marker", 3, Level::SixteenBase}),
                         caseName);

// 4Base luma of 128 over a Base of 128 but for the first `raised` samples, at 129: the
// residuals are 0 and 1, one and two bits long, so `raised` places the end marker to the bit.
// 1024 rows of 40 + 1536 bits end at bit 8192 of a sector, each raised sample one bit later.
TEST(CodedWriterEnd, MarkerStartsAtLeastEightBytesBeforeItsSectorEnds) {
  static const struct {
    uint32_t raised;
    uint64_t endMarkerBit;  // in its sector
    bool zeroRow;
  } kCases[] = {
      {8127, 16319, false}, {8128, 16320, false},                     // 8 bytes or more before the end
      {8129, 16321 + 1576 - 16384, true}, {8191, 16383 + 1576 - 16384, true},  // moved on by a row of zeros
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.raised << " raised samples");
    pcd::writer::FullLevels levels;
    levels.raw = pcd::writer::neutralLevels();
    levels.coded.fourBase = Planes(1536, 1024, 128, 156, 137);
    // The raised samples run along the rows from the top, so row 0 is all ones in residuals. An
    // added row of zeros numbered 0 would spoil the picture if it did not come before the real row
    // 0.
    std::fill_n(levels.coded.fourBase.y.begin(), c.raised, 129);
    CodedPlanes decoded;
    const std::vector<uint8_t> pac = pcd::writer::assemble({}, levels, Level::FourBase, &decoded);
    ASSERT_FALSE(pac.empty());

    const std::vector<ParsedTable> table = parseTables(pac, layout::kFourBaseTableSector * kSector, 1, kSector);
    ASSERT_EQ(table[0].entries.size(), 2u);
    // The bit positions in the cases hold only for these code lengths, so they are confirmed
    // before anything is measured.
    for (const auto& e : table[0].entries) ASSERT_EQ(e.length, e.residual == 0 ? 1u : 2u);
    const uint32_t v = fourBaseEnd(pac);
    const WalkedLevel walked = walk(pac, layout::kFourBaseDataSector, v, table, Level::FourBase);
    expectRowOrder(walked, Level::FourBase);
    EXPECT_EQ(walked.rows.size(), c.zeroRow ? 1025u : 1024u);
    EXPECT_EQ(walked.endMarkerBit % kSectorBits, c.endMarkerBit);
    EXPECT_EQ(layout::kFourBaseDataSector + walked.endMarkerBit / kSectorBits, v - 1);
    EXPECT_EQ(pac.size(), size_t{v} * kSector);
    // Both residuals that occur have codes, so the target is reached exactly, with or without the
    // added row.
    EXPECT_EQ(decoded.fourBase.y, levels.coded.fourBase.y);
    EXPECT_EQ(rebuild(storedBase(pac).y, 768, 512, walked, 0), decoded.fourBase.y);
    EXPECT_EQ(pcd::test::decodePlanes(pac, Level::FourBase).y, decoded.fourBase.y);
  }
}

TEST(CodedWriterLevels, BaseFromAFullSizePictureIsTheFileOfItsReducedLevels) {
  std::vector<uint8_t> pac;
  std::string error;
  CodedPlanes decoded;
  // Starts with planes that are not empty, so that the zero width checked at the end shows the
  // writer cleared them.
  decoded.fourBase = Planes(2, 2, 0, 0, 0);
  ASSERT_TRUE(pcd::writer::writeFullSizeScenePac("marker", 3, pac, error, Level::Base, &decoded)) << error;
  pcd::writer::PacFields fields;
  fields.rotation = 3;
  EXPECT_EQ(pac, pcd::writer::assemble(fields, targetsOf({"marker", 3, Level::Base}).raw));
  EXPECT_EQ(pac.size(), 0xC0000u);
  // The whole byte equals the rotation, so the highest-level and class fields are both zero.
  EXPECT_EQ(ipi(pac, layout::kIpiAttribute), 3);
  EXPECT_EQ(decoded.fourBase.width, 0u);
  EXPECT_EQ(decoded.sixteenBase.width, 0u);
}

TEST(CodedWriterLevels, RefusesWhatItCannotWrite) {
  pcd::writer::RgbImage base, full, turned;
  ASSERT_TRUE(pcd::writer::makeScene("gradient", 0, base));
  ASSERT_TRUE(pcd::writer::makeFullSizeScene("gradient", 0, full));
  ASSERT_TRUE(pcd::writer::makeFullSizeScene("gradient", 1, turned));
  // Confirms that the quarter-turned scene is portrait, which the two orientation cases below
  // depend on.
  ASSERT_EQ(turned.width, 2048u);
  static const struct {
    const char* label;
    const pcd::writer::RgbImage* picture;
    uint8_t rotation;
    Level highest;
  } kCases[] = {
      {"Base-size picture", &base, 0, Level::FourBase},
      {"Base-size picture at Base", &base, 0, Level::Base},
      {"landscape for a quarter turn", &full, 1, Level::SixteenBase},
      {"portrait unturned", &turned, 0, Level::SixteenBase},
      {"no such highest level", &full, 0, Level::BaseOver4},
  };
  for (const auto& c : kCases) {
    pcd::writer::PacFields fields;
    fields.rotation = c.rotation;
    std::vector<uint8_t> pac;
    std::string error;
    EXPECT_FALSE(pcd::writer::writeFullSizePac(*c.picture, fields, pac, error, c.highest)) << c.label;
    // A refusal must also say why: returning false with an empty message fails.
    EXPECT_FALSE(error.empty()) << c.label;
  }
  std::vector<uint8_t> pac;
  std::string error;
  // The writer for Base-size pictures must in turn refuse a full-size one.
  EXPECT_FALSE(pcd::writer::writeImagePac(full, {}, pac, error));

  pcd::writer::FullLevels levels = targetsOf({"gradient", 0, Level::SixteenBase});
  // One sample short in a 16Base plane. That refuses a 16Base file, while a 4Base file from the
  // same levels is still written because it does not need that plane.
  levels.coded.sixteenBase.c2.pop_back();
  EXPECT_TRUE(pcd::writer::assemble({}, levels, Level::SixteenBase).empty());
  EXPECT_FALSE(pcd::writer::assemble({}, levels, Level::FourBase).empty());
  // The samples are untouched and only the stated height is off by one. 4Base was accepted just
  // above, so this change alone causes the refusal. assemble reports it by returning an empty
  // file.
  levels.coded.fourBase.height = 1023;
  EXPECT_TRUE(pcd::writer::assemble({}, levels, Level::FourBase).empty());
}

}  // namespace
