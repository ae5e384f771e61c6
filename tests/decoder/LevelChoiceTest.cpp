// Which level a file offers: the attribute byte's highest level, then each coded level's code
// tables, whole and parsing, and its rows, placed by the header's end sector or where the
// 4Base stream ends. A level that fails is not offered, the next lower one is, and the open
// says which level is missing and why.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CodedStream.h"
#include "pcd/Layout.h"

namespace {

using pcd::Error;
using pcd::Level;
using Bytes = std::vector<uint8_t>;
namespace layout = pcd::layout;

const Bytes& landscape() {
  static const Bytes file = pcd::test::readFile(std::string(PCD_TEST_DATA) + "/hires/landscape-16base.pcd");
  return file;
}

const pcd::test::CodedPlanes& unchanged(Level level) {
  static const pcd::test::CodedPlanes fourBase = pcd::test::decodePlanes(landscape(), Level::FourBase);
  static const pcd::test::CodedPlanes sixteenBase = pcd::test::decodePlanes(landscape(), Level::SixteenBase);
  return level == Level::FourBase ? fourBase : sixteenBase;
}

uint16_t field(const Bytes& file, uint32_t at) {
  return static_cast<uint16_t>(file[layout::kIpiOffset + at] << 8 | file[layout::kIpiOffset + at + 1]);
}
void setField(Bytes& file, uint32_t at, uint32_t value) {
  file[layout::kIpiOffset + at] = static_cast<uint8_t>(value >> 8);
  file[layout::kIpiOffset + at + 1] = static_cast<uint8_t>(value);
}
void setHighest(Bytes& file, uint8_t highest) {
  uint8_t& attribute = file[layout::kIpiOffset + layout::kIpiAttribute];
  attribute = static_cast<uint8_t>((attribute & ~(layout::kHighestMask << layout::kHighestShift)) |
                                   highest << layout::kHighestShift);
}
size_t sectors(size_t count) { return count * layout::kSectorBytes; }
uint8_t* fourBaseTable(Bytes& file) { return file.data() + sectors(layout::kFourBaseTableSector); }
uint8_t* sixteenBaseTables(Bytes& file) {
  return file.data() + sectors(field(file, layout::kIpiFourBaseEnd) + layout::kSixteenBaseTableOffset);
}
uint16_t v() { return field(landscape(), layout::kIpiFourBaseEnd); }
uint16_t end16() { return field(landscape(), layout::kIpiSixteenBaseEnd); }

// The 4Base end marker's row number, in file bits: the rows are back to back from the first
// byte of sector 389, the end marker last.
size_t fourBaseEndRowNumber() {
  static const size_t bit = [] {
    const auto extent = pcd::test::fourBaseRows(landscape());
    const std::vector<pcd::test::Piece> pieces = pcd::test::splitRows(landscape(), extent.begin, extent.end);
    size_t at = 8 * extent.begin;
    for (size_t i = 0; i + 1 < pieces.size(); ++i)
      at += layout::kMarkerBits + layout::kRowHeaderBits + pieces[i].payload.size();
    return at + layout::kMarkerBits + 2;
  }();
  return bit;
}
void flipBit(Bytes& file, size_t bit) { file[bit / 8] ^= static_cast<uint8_t>(0x80 >> bit % 8); }

using pcd::LevelLoss;
constexpr pcd::MissingLevel kNothingMissing{};
constexpr pcd::MissingLevel missing(Level level, LevelLoss loss) { return {level, loss}; }

struct Choice {
  const char* name;
  std::function<void(Bytes&)> change;
  Level requested;
  Error error;
  Level presented;
  pcd::MissingLevel missing;
  bool rowsLost;  // some of the presented level's rows are not in the file
};

const Choice kChoices[] = {
    {"as written, the highest level", [](Bytes&) {}, Level::SixteenBase, Error::Ok, Level::SixteenBase,
     kNothingMissing, false},
    {"4Base asked for", [](Bytes&) {}, Level::FourBase, Error::Ok, Level::FourBase, kNothingMissing, false},
    {"a raw level asked for", [](Bytes&) {}, Level::BaseOver4, Error::Ok, Level::BaseOver4, kNothingMissing, false},
    {"attribute says 4Base", [](Bytes& f) { setHighest(f, 1); }, Level::SixteenBase, Error::Ok, Level::FourBase,
     kNothingMissing, false},
    {"attribute says Base", [](Bytes& f) { setHighest(f, 0); }, Level::SixteenBase, Error::Ok, Level::Base,
     kNothingMissing, false},
    {"attribute's undefined value 3", [](Bytes& f) { setHighest(f, 3); }, Level::SixteenBase, Error::Ok, Level::Base,
     kNothingMissing, false},
    // The 4Base end sector V off: the end marker says where 4Base's rows end and 16Base's
    // tables start.
    {"4Base end sector one too small", [](Bytes& f) { setField(f, layout::kIpiFourBaseEnd, v() - 1); },
     Level::SixteenBase, Error::Ok, Level::SixteenBase, kNothingMissing, false},
    {"4Base end sector one too large", [](Bytes& f) { setField(f, layout::kIpiFourBaseEnd, v() + 1); },
     Level::SixteenBase, Error::Ok, Level::SixteenBase, kNothingMissing, false},
    {"4Base end sector 0", [](Bytes& f) { setField(f, layout::kIpiFourBaseEnd, 0); }, Level::SixteenBase, Error::Ok,
     Level::SixteenBase, kNothingMissing, false},
    {"4Base end sector leaves no rows",
     [](Bytes& f) { setField(f, layout::kIpiFourBaseEnd, layout::kFourBaseDataSector); }, Level::FourBase, Error::Ok,
     Level::FourBase, kNothingMissing, false},
    {"4Base end sector past the file", [](Bytes& f) { setField(f, layout::kIpiFourBaseEnd, 0xFFFF); },
     Level::SixteenBase, Error::Ok, Level::SixteenBase, kNothingMissing, false},
    {"4Base end marker damaged: V places the rows",
     [](Bytes& f) { flipBit(f, fourBaseEndRowNumber()); }, Level::SixteenBase, Error::Ok, Level::SixteenBase,
     kNothingMissing, false},
    {"4Base end marker damaged and V 0",
     [](Bytes& f) {
       flipBit(f, fourBaseEndRowNumber());
       setField(f, layout::kIpiFourBaseEnd, 0);
     },
     Level::SixteenBase, Error::Ok, Level::Base, missing(Level::FourBase, LevelLoss::RowsNotFound), false},
    // The 16Base end sector is read by no one: 16Base's rows run to the end of the file.
    {"16Base end sector one too large", [](Bytes& f) { setField(f, layout::kIpiSixteenBaseEnd, end16() + 1); },
     Level::SixteenBase, Error::Ok, Level::SixteenBase, kNothingMissing, false},
    {"16Base end sector leaves no rows",
     [](Bytes& f) { setField(f, layout::kIpiSixteenBaseEnd, v() + layout::kSixteenBaseDataOffset); },
     Level::SixteenBase, Error::Ok, Level::SixteenBase, kNothingMissing, false},
    // Cut files: a level whose tables are whole is presented with the rows that are there.
    {"cut one byte short of 16Base's end", [](Bytes& f) { f.resize(sectors(end16()) - 1); }, Level::SixteenBase,
     Error::Ok, Level::SixteenBase, kNothingMissing, false},
    {"cut in 16Base's rows", [](Bytes& f) { f.resize(sectors(end16() - 100)); }, Level::SixteenBase, Error::Ok,
     Level::SixteenBase, kNothingMissing, true},
    {"a 16Base row sector missing",
     [](Bytes& f) { f.erase(f.begin() + sectors(end16() - 300), f.begin() + sectors(end16() - 299)); },
     Level::SixteenBase, Error::Ok, Level::SixteenBase, kNothingMissing, true},
    {"cut before 16Base's rows", [](Bytes& f) { f.resize(sectors(v() + layout::kSixteenBaseDataOffset)); },
     Level::SixteenBase, Error::Ok, Level::FourBase, missing(Level::SixteenBase, LevelLoss::RowsCut), false},
    {"cut inside 16Base's tables", [](Bytes& f) { f.resize(sectors(v() + layout::kSixteenBaseTableOffset) + 100); },
     Level::SixteenBase, Error::Ok, Level::FourBase, missing(Level::SixteenBase, LevelLoss::TablesCut), false},
    {"cut one byte short of 4Base's end", [](Bytes& f) { f.resize(sectors(v()) - 1); }, Level::SixteenBase, Error::Ok,
     Level::FourBase, missing(Level::SixteenBase, LevelLoss::TablesCut), false},
    {"cut in 4Base's rows", [](Bytes& f) { f.resize(sectors(v() - 50)); }, Level::SixteenBase, Error::Ok,
     Level::FourBase, missing(Level::SixteenBase, LevelLoss::TablesCut), true},
    {"cut right after 4Base's table", [](Bytes& f) { f.resize(sectors(layout::kFourBaseDataSector)); },
     Level::SixteenBase, Error::Ok, Level::Base, missing(Level::FourBase, LevelLoss::RowsCut), false},
    {"cut right after Base", [](Bytes& f) { f.resize(pcd::geometry(Level::Base).end()); }, Level::SixteenBase,
     Error::Ok, Level::Base, missing(Level::FourBase, LevelLoss::TablesCut), false},
    {"cut inside Base", [](Bytes& f) { f.resize(pcd::geometry(Level::Base).end() - 1); }, Level::SixteenBase,
     Error::Truncated, Level::Base, kNothingMissing, false},
    {"4Base code of 17 bits", [](Bytes& f) { fourBaseTable(f)[1] = 16; }, Level::SixteenBase, Error::Ok, Level::Base,
     missing(Level::FourBase, LevelLoss::TablesDamaged), false},
    // Set bits past a code's length are no part of the code.
    {"4Base code with a low bit set", [](Bytes& f) { fourBaseTable(f)[3] |= 1; }, Level::SixteenBase, Error::Ok,
     Level::SixteenBase, kNothingMissing, false},
    {"4Base codes not a prefix code",
     [](Bytes& f) { std::copy(fourBaseTable(f) + 5, fourBaseTable(f) + 8, fourBaseTable(f) + 1); }, Level::SixteenBase,
     Error::Ok, Level::Base, missing(Level::FourBase, LevelLoss::TablesDamaged), false},
    {"16Base luma table damaged", [](Bytes& f) { sixteenBaseTables(f)[1] = 0xFF; }, Level::SixteenBase, Error::Ok,
     Level::FourBase, missing(Level::SixteenBase, LevelLoss::TablesDamaged), false},
    {"16Base C2 table damaged",
     [](Bytes& f) {
       uint8_t* t = sixteenBaseTables(f);
       t += 1 + 4 * (t[0] + 1u);  // C1
       t += 1 + 4 * (t[0] + 1u);  // C2
       t[1 + 4 * 3] = 40;
     },
     Level::SixteenBase, Error::Ok, Level::FourBase, missing(Level::SixteenBase, LevelLoss::TablesDamaged), false},
};

void PrintTo(const Choice& choice, std::ostream* out) { *out << choice.name; }

class LevelChoice : public testing::TestWithParam<Choice> {};

TEST_P(LevelChoice, PresentsTheHighestLevelThatChecksOut) {
  const Choice& choice = GetParam();
  Bytes file = landscape();
  choice.change(file);
  pcd::MemorySource source(file.data(), file.size());
  pcd::Image image;
  ASSERT_EQ(image.open(source, choice.requested), choice.error);
  if (choice.error != Error::Ok) return;
  EXPECT_EQ(image.level(), choice.presented);
  EXPECT_EQ(image.width(), pcd::levelSize(choice.presented).width);
  EXPECT_EQ(image.missingLevel().level, choice.missing.level);
  EXPECT_EQ(image.missingLevel().loss, choice.missing.loss);
  // The level offered also decodes: a read of its last row succeeds.
  uint8_t row[3072 * 3];
  const auto h = static_cast<int16_t>(image.height());
  const pcd::Rect last{static_cast<int16_t>(h - 1), 0, h, static_cast<int16_t>(image.width() - 1)};
  EXPECT_EQ(image.read(last, row, sizeof row), Error::Ok);
  EXPECT_EQ(image.damagedRows() != 0, choice.rowsLost) << image.damagedRows() << " rows damaged";
  // A level is only ever damaged where its own rows are lost; 4Base's are all there above.
  if (choice.presented == Level::SixteenBase) {
    EXPECT_EQ(image.damagedRows(Level::FourBase), 0u);
  }
  // With nothing lost, a coded level is the unchanged file's, found where it is.
  if (pcd::isCoded(choice.presented) && !choice.rowsLost) {
    const pcd::test::CodedPlanes& want = unchanged(choice.presented);
    const pcd::Image::StoredPlanes got = image.storedPlanes();
    ASSERT_NE(got.y, nullptr);
    EXPECT_TRUE(std::equal(want.y.begin(), want.y.end(), got.y));
    EXPECT_TRUE(std::equal(want.c1.begin(), want.c1.end(), got.c1));
    EXPECT_TRUE(std::equal(want.c2.begin(), want.c2.end(), got.c2));
  }
}

INSTANTIATE_TEST_SUITE_P(Landscape, LevelChoice, testing::ValuesIn(kChoices),
                         [](const testing::TestParamInfo<Choice>& info) { return "case" + std::to_string(info.index); });

}  // namespace
