// A coded level read leniently: the reference file's 4Base (and once 16Base) stream rebuilt
// with rows dropped, repeated, reordered, cut short, mislabelled or among garbage. Each row
// must come out as in the undamaged file or as its prediction alone, never anything else,
// and the rows left at their prediction are counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CodedStream.h"
#include "pcd/Layout.h"

namespace {

using pcd::Level;
using pcd::test::Bits;
using pcd::test::CodedPlanes;
using pcd::test::Piece;
using Pieces = std::vector<Piece>;

const std::vector<uint8_t>& landscape() {
  static const std::vector<uint8_t> file = pcd::test::readFile(std::string(PCD_TEST_DATA) + "/hires/landscape-16base.pcd");
  return file;
}

const Pieces& fourBasePieces() {
  static const Pieces pieces = [] {
    const auto extent = pcd::test::fourBaseRows(landscape());
    return pcd::test::splitRows(landscape(), extent.begin, extent.end);
  }();
  return pieces;
}

std::vector<uint8_t> withFourBaseStream(const Pieces& pieces) {
  std::vector<uint8_t> file = landscape();
  const auto extent = pcd::test::fourBaseRows(file);
  pcd::test::replaceStream(file, extent.begin, extent.end, pieces);
  return file;
}

Piece endMarker(uint16_t height) { return Piece{0, height, {}, false}; }

const CodedPlanes& reference() {
  static const CodedPlanes planes = pcd::test::decodePlanes(landscape(), Level::FourBase);
  return planes;
}

// Every row at its prediction: a stream of nothing but the end marker.
const CodedPlanes& prediction() {
  static const CodedPlanes planes = pcd::test::decodePlanes(withFourBaseStream({endMarker(1024)}), Level::FourBase);
  return planes;
}

// Rows of luma in `predicted` equal the prediction, all others and all chroma the reference.
void expectRows(const CodedPlanes& got, const std::set<uint32_t>& predicted) {
  ASSERT_EQ(got.y.size(), reference().y.size());
  const size_t w = got.width;
  std::vector<uint32_t> wrong;
  for (uint32_t r = 0; r < got.height; ++r) {
    const std::vector<uint8_t>& want = predicted.count(r) ? prediction().y : reference().y;
    if (!std::equal(got.y.begin() + r * w, got.y.begin() + (r + 1) * w, want.begin() + r * w)) wrong.push_back(r);
  }
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " rows wrong, the first " << wrong.front();
  EXPECT_EQ(got.c1, reference().c1);
  EXPECT_EQ(got.c2, reference().c2);
}

size_t indexOfRow(const Pieces& pieces, uint16_t number) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].number == number) return i;
  }
  ADD_FAILURE() << "no row " << number;
  return 0;
}

std::set<uint32_t> rowsFrom(uint32_t first, uint32_t end) {
  std::set<uint32_t> rows;
  for (uint32_t r = first; r < end; ++r) rows.insert(r);
  return rows;
}

TEST(CodedLevel, ReferenceStreamIsRowsThenEndMarker) {
  const Pieces& pieces = fourBasePieces();
  ASSERT_EQ(pieces.size(), 1025u);
  EXPECT_EQ(pieces.back().number, 1024);
  EXPECT_EQ(reference().damagedRows, 0u);
  EXPECT_EQ(prediction().damagedRows, 1024u);
  // Rebuilt unchanged, the stream decodes to the same planes.
  expectRows(pcd::test::decodePlanes(withFourBaseStream(pieces), Level::FourBase), {});
}

// An end marker, then `gap` zero bits, before row `row`; rows 100 to 109 make room for them.
Pieces withEndMarkerAndGap(Pieces p, uint16_t row, size_t gap) {
  const auto first = p.begin() + static_cast<ptrdiff_t>(indexOfRow(p, 100));
  p.erase(first, first + 10);
  const auto at = p.insert(p.begin() + static_cast<ptrdiff_t>(indexOfRow(p, row)), endMarker(1024));
  p.insert(at + 1, Piece{0, 0, Bits(gap, false), true});
  return p;
}

struct Damage {
  const char* name;
  std::function<Pieces(Pieces)> edit;  // the rows in stream order, the end marker last
  std::set<uint32_t> predicted;
};

const Damage kDamage[] = {
    {"rows in reverse order",
     [](Pieces p) {
       std::reverse(p.begin(), p.end() - 1);
       return p;
     },
     {}},
    {"a row missing",
     [](Pieces p) {
       p.erase(p.begin() + static_cast<ptrdiff_t>(indexOfRow(p, 100)));
       return p;
     },
     {100}},
    {"a row twice overwrites, never adds",
     [](Pieces p) {
       const Piece copy = p[indexOfRow(p, 200)];
       p.insert(p.begin() + 10, copy);
       return p;
     },
     {}},
    {"plane code 01, a chroma row, a row number past the height: skipped",
     [](Pieces p) {
       // Part of a row is enough: its header sends the reader on to the next marker.
       Piece row = p[indexOfRow(p, 300)];
       row.payload.resize(301);
       for (const auto& [plane, number] : {std::pair<uint8_t, uint16_t>{1, 300}, {2, 300}, {0, 1500}, {3, 8191}}) {
         row.plane = plane;
         row.number = number;
         p.insert(p.begin() + static_cast<ptrdiff_t>(indexOfRow(p, 300)), row);
       }
       return p;
     },
     {}},
    {"garbage before the first row and between rows, on odd bit counts",
     [](Pieces p) {
       Bits noise;
       for (int i = 0; i < 37; ++i) noise.push_back(i % 3 == 0);
       p.insert(p.begin(), Piece{0, 0, Bits(13, true), true});
       p.insert(p.begin() + static_cast<ptrdiff_t>(indexOfRow(p, 400)), Piece{0, 0, noise, true});
       return p;
     },
     {}},
    // Before every row is read, an end marker followed by another marker within a row's
    // reach is taken for a damaged row header, one that is not for the end.
    {"an end marker before the last rows, more rows right after it",
     [](Pieces p) {
       p.insert(p.begin() + static_cast<ptrdiff_t>(indexOfRow(p, 900)), endMarker(1024));
       return p;
     },
     {}},
    {"an end marker before the last rows, then a gap as long as a row's codes at their longest",
     [](Pieces p) { return withEndMarkerAndGap(p, 900, 16 * 1536); }, rowsFrom(100, 110)},
    {"an end marker before the last rows, then a gap longer than any row",
     [](Pieces p) { return withEndMarkerAndGap(p, 900, 16 * 1536 + 1); },
     [] {
       std::set<uint32_t> rows = rowsFrom(900, 1024);
       rows.merge(rowsFrom(100, 110));
       return rows;
     }()},
    {"the first row's header read as the end marker",
     [](Pieces p) {
       p[indexOfRow(p, 0)].number = 1024;
       return p;
     },
     {0}},
    {"an end marker after the last row, a row after it",
     [](Pieces p) {
       Piece wrong = p[indexOfRow(p, 5)];
       wrong.number = 6;
       p.push_back(wrong);
       return p;
     },
     {}},
    {"the stream ends early, without its end marker",
     [](Pieces p) {
       p.erase(p.begin() + static_cast<ptrdiff_t>(indexOfRow(p, 501)), p.end());
       return p;
     },
     rowsFrom(501, 1024)},
    {"nothing but headers, more than any level holds",
     [](Pieces) { return Pieces(80000, Piece{1, 5, {}, false}); },
     rowsFrom(0, 1024)},
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class CodedLevelDamage : public testing::TestWithParam<Damage> {};

TEST_P(CodedLevelDamage, EachRowIsTheUndamagedOneOrItsPrediction) {
  const Damage& damage = GetParam();
  const CodedPlanes got = pcd::test::decodePlanes(withFourBaseStream(damage.edit(fourBasePieces())), Level::FourBase);
  expectRows(got, damage.predicted);
  EXPECT_EQ(got.damagedRows, damage.predicted.size());
}

INSTANTIATE_TEST_SUITE_P(FourBase, CodedLevelDamage, testing::ValuesIn(kDamage),
                         [](const testing::TestParamInfo<Damage>& info) { return "case" + std::to_string(info.index); });

// The 4Base table without its longest code: each row that holds it keeps its residuals up
// to there and the prediction from there on, and the next row is found again.
TEST(CodedLevel, AnUnknownCodeEndsItsRow) {
  std::vector<uint8_t> file = withFourBaseStream(fourBasePieces());
  uint8_t* table = file.data() + size_t{pcd::layout::kFourBaseTableSector} * pcd::layout::kSectorBytes;
  const size_t entries = table[0] + 1u;
  size_t dropped = 0;
  for (size_t k = 0; k < entries; ++k) {
    if (table[1 + 4 * k] > table[1 + 4 * dropped]) dropped = k;
  }
  const unsigned length = table[1 + 4 * dropped] + 1u;
  const uint32_t code = (uint32_t{table[2 + 4 * dropped]} << 8 | table[3 + 4 * dropped]) >> (16 - length);
  // Every code's length and value, to walk each row's payload independently of the decoder.
  std::map<std::pair<unsigned, uint32_t>, bool> codes;
  for (size_t k = 0; k < entries; ++k) {
    const unsigned l = table[1 + 4 * k] + 1u;
    codes[{l, (uint32_t{table[2 + 4 * k]} << 8 | table[3 + 4 * k]) >> (16 - l)}] = true;
  }
  std::copy(table + 1 + 4 * (dropped + 1), table + 1 + 4 * entries, table + 1 + 4 * dropped);
  table[0] = static_cast<uint8_t>(entries - 2);

  const CodedPlanes got = pcd::test::decodePlanes(file, Level::FourBase);
  ASSERT_EQ(got.y.size(), reference().y.size());
  const size_t w = got.width;
  uint32_t rowsCut = 0;
  for (const Piece& piece : fourBasePieces()) {
    if (piece.number >= got.height) continue;
    // Where in the row the dropped code first stands, if anywhere.
    size_t cut = w, bit = 0;
    for (size_t sample = 0; sample < w && cut == w; ++sample) {
      uint32_t value = 0;
      for (unsigned l = 1; l <= 16; ++l) {
        value = value << 1 | piece.payload[bit + l - 1];
        if (!codes.count({l, value})) continue;
        if (l == length && value == code) cut = sample;
        bit += l;
        break;
      }
    }
    rowsCut += cut < w;
    const size_t at = size_t{piece.number} * w;
    SCOPED_TRACE(testing::Message() << "row " << piece.number << ", cut at " << cut);
    EXPECT_TRUE(std::equal(got.y.begin() + at, got.y.begin() + at + cut, reference().y.begin() + at));
    EXPECT_TRUE(std::equal(got.y.begin() + at + cut, got.y.begin() + at + w, prediction().y.begin() + at + cut));
  }
  EXPECT_GT(rowsCut, 0u) << "the dropped code should occur somewhere";
  EXPECT_EQ(got.damagedRows, rowsCut);
}

// Code words with every bit past their length set, as some writers leave them: the codes
// are the same, and so is every row.
TEST(CodedLevel, BitsPastACodesLengthAreNoPartOfIt) {
  std::vector<uint8_t> file = withFourBaseStream(fourBasePieces());
  uint8_t* table = file.data() + size_t{pcd::layout::kFourBaseTableSector} * pcd::layout::kSectorBytes;
  size_t shortCodes = 0;
  for (size_t k = 0; k < table[0] + 1u; ++k) {
    uint8_t* entry = table + 1 + 4 * k;
    const unsigned unused = 16 - (entry[0] + 1u);
    const unsigned word = (unsigned{entry[1]} << 8 | entry[2]) | ((1u << unused) - 1);
    entry[1] = static_cast<uint8_t>(word >> 8);
    entry[2] = static_cast<uint8_t>(word);
    shortCodes += unused > 0;
  }
  ASSERT_GT(shortCodes, 0u);
  const CodedPlanes got = pcd::test::decodePlanes(file, Level::FourBase);
  expectRows(got, {});
  EXPECT_EQ(got.damagedRows, 0u);
}

// At 16Base chroma carries residuals too: a missing C1 row keeps its prediction, a repeated
// C2 row overwrites; luma and the other chroma are untouched.
TEST(CodedLevel, SixteenBaseChromaRowsMissingOrRepeated) {
  const auto extent = pcd::test::sixteenBaseRows(landscape());
  Pieces pieces = pcd::test::splitRows(landscape(), extent.begin, extent.end);
  const auto find = [&](uint8_t plane, uint16_t number) {
    return std::find_if(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.plane == plane && p.number == number; });
  };
  pieces.erase(find(2, 2 * 77));
  const Piece repeat = *find(3, 2 * 500);
  pieces.insert(pieces.begin() + 3, repeat);
  std::vector<uint8_t> damaged = landscape(), predictedOnly = landscape();
  pcd::test::replaceStream(damaged, extent.begin, extent.end, pieces);
  pcd::test::replaceStream(predictedOnly, extent.begin, extent.end, {endMarker(2048)});

  const CodedPlanes want = pcd::test::decodePlanes(landscape(), Level::SixteenBase);
  const CodedPlanes predicted = pcd::test::decodePlanes(predictedOnly, Level::SixteenBase);
  const CodedPlanes got = pcd::test::decodePlanes(damaged, Level::SixteenBase);
  ASSERT_EQ(got.c1.size(), want.c1.size());
  EXPECT_EQ(got.damagedRows, 1u);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.c2, want.c2);
  const size_t half = got.width / 2;
  for (uint32_t r = 0; r < got.height / 2; ++r) {
    const std::vector<uint8_t>& from = r == 77 ? predicted.c1 : want.c1;
    ASSERT_TRUE(std::equal(got.c1.begin() + r * half, got.c1.begin() + (r + 1) * half, from.begin() + r * half))
        << "C1 row " << r;
  }
}


// 16Base with part of its rows gone, the file cut short or one sector missing: every row
// that lies wholly outside the lost bytes decodes as in the whole file, every row wholly
// inside them keeps its prediction, and the rows they touch are 16Base's damaged rows.
struct Loss {
  const char* name;
  size_t sectorsFromEnd;  // where the lost bytes start, counted back from the file's end
  bool cut;               // the file ends there; else that one sector is missing
};

const Loss kLosses[] = {
    {"cut in the zero fill after the end marker", 0, true},
    {"cut a little before the end", 3, true},
    {"cut halfway through the rows", 580, true},
    {"a sector missing near the end", 3, false},
    {"a sector missing halfway", 580, false},
};

void PrintTo(const Loss& loss, std::ostream* out) { *out << loss.name; }

class CodedLevelLoss : public testing::TestWithParam<Loss> {};

// The plane a row header's plane code names.
const std::vector<uint8_t>& planeOf(const CodedPlanes& planes, uint8_t code) {
  return code == 0 ? planes.y : code == 2 ? planes.c1 : planes.c2;
}

TEST_P(CodedLevelLoss, RowsOutsideTheLostBytesDecode) {
  const Loss& loss = GetParam();
  const auto extent = pcd::test::sixteenBaseRows(landscape());
  const Pieces pieces = pcd::test::splitRows(landscape(), extent.begin, extent.end);
  // The last sector holds the end marker; a cut there takes the zero fill after it.
  const size_t lostBegin = landscape().size() -
                           (loss.sectorsFromEnd == 0 ? 100 : loss.sectorsFromEnd * pcd::layout::kSectorBytes);
  const size_t lostEnd = loss.cut ? landscape().size() : lostBegin + pcd::layout::kSectorBytes;
  std::vector<uint8_t> file = landscape();
  file.erase(file.begin() + static_cast<ptrdiff_t>(lostBegin), file.begin() + static_cast<ptrdiff_t>(lostEnd));
  std::vector<uint8_t> predictedOnly = landscape();
  pcd::test::replaceStream(predictedOnly, extent.begin, extent.end, {endMarker(2048)});

  const CodedPlanes want = pcd::test::decodePlanes(landscape(), Level::SixteenBase);
  const CodedPlanes predicted = pcd::test::decodePlanes(predictedOnly, Level::SixteenBase);
  const CodedPlanes got = pcd::test::decodePlanes(file, Level::SixteenBase);
  ASSERT_EQ(got.y.size(), want.y.size());
  uint32_t touched = 0, inside = 0;
  uint64_t bit = 8 * uint64_t{extent.begin};
  for (const Piece& piece : pieces) {
    const uint64_t begin = bit;
    const uint64_t end = bit + pcd::layout::kMarkerBits + pcd::layout::kRowHeaderBits + piece.payload.size();
    bit = end;
    if (piece.number >= 2048) continue;
    const bool chroma = piece.plane != 0;
    const size_t width = chroma ? got.width / 2 : got.width;
    const size_t row = chroma ? piece.number / 2u : piece.number;
    const std::vector<uint8_t>& plane = planeOf(got, piece.plane);
    const auto at = static_cast<ptrdiff_t>(row * width);
    const auto rowIs = [&](const std::vector<uint8_t>& expected) {
      return std::equal(plane.begin() + at, plane.begin() + at + static_cast<ptrdiff_t>(width), expected.begin() + at);
    };
    SCOPED_TRACE(testing::Message() << "plane " << int{piece.plane} << " row " << row);
    if (end <= 8 * lostBegin || begin >= 8 * lostEnd) {
      EXPECT_TRUE(rowIs(planeOf(want, piece.plane)));
      continue;
    }
    ++touched;
    if (begin >= 8 * lostBegin && end <= 8 * lostEnd) {
      ++inside;
      EXPECT_TRUE(rowIs(planeOf(predicted, piece.plane)));
    }
  }
  if (loss.cut) {
    EXPECT_EQ(got.damagedRows, touched);
  } else {
    EXPECT_GE(got.damagedRows, inside);
    EXPECT_LE(got.damagedRows, touched);
  }
  EXPECT_EQ(got.damagedRows == 0, loss.sectorsFromEnd == 0);
}

INSTANTIATE_TEST_SUITE_P(SixteenBase, CodedLevelLoss, testing::ValuesIn(kLosses),
                         [](const testing::TestParamInfo<Loss>& info) { return "case" + std::to_string(info.index); });

}  // namespace
