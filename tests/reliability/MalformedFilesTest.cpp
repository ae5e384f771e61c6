// Malformed files through the whole chain: every truncation at a sector boundary of a
// writer-made pac and of a 16Base reference pac, and fixed, seeded sets of one-byte
// mutations of each, read through the module and our library. The host gets the rows the
// decoder core makes of the same bytes, at the level the header and the length allow, or
// the documented failure; never a crash or a hang, and no image is left open.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <tuple>

#include "Chain.h"
#include "CodedFields.h"
#include "LibraryFixture.h"
#include "Mutations.h"
#include "pcd/Writer.h"

namespace {

constexpr pcd::Level kLevels[] = {pcd::Level::BaseOver16, pcd::Level::BaseOver4, pcd::Level::Base};
constexpr int32_t kStrips[] = {1, 16, 37, 1000};

// Rewrites one byte of the file in place, so that one file serves every mutation.
void rewriteByte(const std::string& path, uint32_t offset, uint8_t value) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  OVERLAPPED at{};
  at.Offset = offset;
  EXPECT_TRUE(WriteFile(file, &value, 1, &written, &at) && written == 1);
  CloseHandle(file);
}

// Cuts the file in place, so that one file serves every length, longest first.
void truncateFile(const std::string& path, size_t length) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(length);
  EXPECT_TRUE(SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file));
  CloseHandle(file);
}

// The decoder core's conversions of the unchanged file, each made once.
class UnchangedConversions {
 public:
  explicit UnchangedConversions(const std::vector<uint8_t>& pac) : pac_(pac) {}
  const Conversion& at(pcd::Level level, int32_t strip, RowsRead rowsRead) {
    const auto key = std::make_tuple(level, strip, rowsRead);
    auto found = made_.find(key);
    if (found == made_.end())
      found = made_.emplace(key, coreConversion(pac_.data(), pac_.size(), level, strip, rowsRead)).first;
    return found->second;
  }

 private:
  const std::vector<uint8_t>& pac_;
  std::map<std::tuple<pcd::Level, int32_t, RowsRead>, Conversion> made_;
};

uint64_t pixels(pcd::Level level) { return uint64_t{pcd::levelSize(level).width} * pcd::levelSize(level).height; }

}  // namespace

class MalformedFilesTest : public ChainTest {
 protected:
  // All rows, but of 16Base the first and last strips only: converting 6 megapixels twice
  // more would double the cost of a case, which its decodes already make 0.1 s.
  Conversion expectAsCore(const std::string& path, const std::vector<uint8_t>& bytes, size_t size, pcd::Level level,
                          int32_t strip) {
    presentLevel(level);
    const RowsRead rowsRead = level == pcd::Level::SixteenBase ? RowsRead::Ends : RowsRead::All;
    const Conversion got = convert(path.c_str(), strip, nullptr, rowsRead);
    EXPECT_EQ(got, coreConversion(bytes.data(), size, level, strip, rowsRead));
    EXPECT_EQ(openImages(), 0u);
    return got;
  }

  // Each mutation in turn on one copy of the pac, undone after it.
  void expectMutationsAsCore(const std::vector<uint8_t>& original, const std::vector<Mutation>& mutations) {
    std::vector<uint8_t> pac = original;
    UnchangedConversions unchanged(original);
    const std::string path = writeBytes("mutated.pcd", pac);
    for (size_t i = 0; i < mutations.size() && !HasFatalFailure(); ++i) {
      const Mutation& mutation = mutations[i];
      SCOPED_TRACE(mutation.label + " at level " + std::to_string(static_cast<int>(mutation.level)));
      pac[mutation.offset] = mutation.value;
      rewriteByte(path, mutation.offset, mutation.value);
      const int32_t strip = kStrips[i % 4];
      const Conversion got = expectAsCore(path, pac, pac.size(), mutation.level, strip);
      if (mutation.levelKept) {
        EXPECT_EQ(uint64_t(got.width) * got.height, pixels(mutation.level));
      }
      if (mutation.level < mutation.lowestReached) {
        EXPECT_EQ(got, unchanged.at(mutation.level, strip, RowsRead::All)) << "the change reached a level below it";
      }
      if (pcd::isCoded(mutation.level)) {
        // Never above what the header fields allow, never below Base for a whole file.
        const std::optional<pcd::Level> allowed = allowedLevel(codedFields(pac), pac.size(), mutation.level);
        ASSERT_TRUE(allowed.has_value());
        EXPECT_LE(uint64_t(got.width) * got.height, pixels(*allowed));
        EXPECT_GE(uint64_t(got.width) * got.height, pixels(pcd::Level::Base));
      }
      pac[mutation.offset] = original[mutation.offset];
      rewriteByte(path, mutation.offset, original[mutation.offset]);
    }
  }
};

TEST_F(MalformedFilesTest, EveryTruncationAtASectorBoundary) {
  const std::vector<uint8_t> pac = readBytes(writePac("whole.pcd", markerPicture(768, 512), 0));
  ASSERT_EQ(pac.size(), 0xC0000u);
  for (size_t length = 0; length <= pac.size(); length += 2048) {
    const std::string path = writeBytes("truncated.pcd", {pac.begin(), pac.begin() + length});
    for (const pcd::Level level : kLevels) {
      SCOPED_TRACE("length " + std::to_string(length) + ", level " + std::to_string(static_cast<int>(level)));
      expectAsCore(path, pac, length, level, kStrips[length / 2048 % 4]);
    }
  }
}

// 1738 lengths, most of which offer 4Base: each presents the highest level whose tables the
// length holds, with the rows the decoder core makes of the same bytes; a length that holds
// the whole of a level's rows presents them as the whole file does. The first and last
// strips show the level that the first read decoded whole.
TEST_F(MalformedFilesTest, EveryTruncationOfA16BasePacAtASectorBoundary) {
  const std::vector<uint8_t> pac = readBytes(referencePac("landscape-16base.pcd"));
  const CodedFields fields = codedFields(pac);
  ASSERT_EQ(pac.size(), 1737u * kSectorBytes);
  ASSERT_EQ(fields.sixteenBaseEnd, 1737u);
  ASSERT_EQ(fields.afterEndMarker, fields.fourBaseEnd);
  UnchangedConversions whole(pac);
  const std::string path = writeBytes("cut.pcd", pac);
  presentLevel(pcd::Level::SixteenBase);
  int presented[5] = {};
  for (size_t length = pac.size() + kSectorBytes; length > 0 && !HasFatalFailure();) {
    length -= kSectorBytes;
    SCOPED_TRACE("length " + std::to_string(length));
    truncateFile(path, length);
    const int32_t strip = kStrips[length / kSectorBytes % 4];
    const Conversion got = convert(path.c_str(), strip, nullptr, RowsRead::Ends);
    EXPECT_EQ(openImages(), 0u);
    const std::optional<pcd::Level> expected = allowedLevel(fields, length, pcd::Level::SixteenBase);
    if (!expected) {
      EXPECT_EQ(got.failedIn, "init_image");
      EXPECT_EQ(got.error, "Cannot open file.");
      continue;
    }
    ++presented[static_cast<int>(*expected)];
    EXPECT_EQ(uint64_t(got.width) * got.height, pixels(*expected));
    // Base is whole from its end on, 4Base from V on, 16Base only at full length.
    const bool levelWhole = *expected == pcd::Level::Base ||
                            (*expected == pcd::Level::FourBase && length >= fields.fourBaseEnd * kSectorBytes) ||
                            length == pac.size();
    if (levelWhole) {
      EXPECT_EQ(got, whole.at(*expected, strip, RowsRead::Ends));
    } else {
      EXPECT_EQ(got, coreConversion(pac.data(), length, pcd::Level::SixteenBase, strip, RowsRead::Ends));
      EXPECT_FALSE(got == whole.at(*expected, strip, RowsRead::Ends)) << "the rows cut off show in the strips read";
    }
  }
  // Base up to 4Base's first row sector, 4Base up to 16Base's, 16Base from there on.
  EXPECT_EQ(presented[static_cast<int>(pcd::Level::Base)], static_cast<int>(kFourBaseRowsSector + 1 - 384));
  EXPECT_EQ(presented[static_cast<int>(pcd::Level::FourBase)],
            static_cast<int>(fields.fourBaseEnd + kSixteenBaseRowsAfterV - kFourBaseRowsSector));
  EXPECT_EQ(presented[static_cast<int>(pcd::Level::SixteenBase)],
            static_cast<int>(1737 - fields.fourBaseEnd - kSixteenBaseRowsAfterV));
}

// A disc's overview of 24 thumbnails, cut at every sector boundary, through the module: the
// sheet of the thumbnails each length holds, the core's rows of it, or the refusal of a file
// without one; whatever the level setting.
TEST_F(MalformedFilesTest, EveryTruncationOfAnOverviewAtASectorBoundary) {
  const std::vector<pcd::writer::RgbImage> thumbnails(24, markerPicture(192, 128));
  const std::vector<uint8_t> overview = pcd::writer::writeOverview(thumbnails, 24);
  ASSERT_EQ(overview.size(), 10240u + 24 * 36864u);
  const std::string path = writeBytes("OVERVIEW.PCD", overview);
  presentLevel(pcd::Level::SixteenBase);
  size_t sheets = 0;
  for (size_t length = overview.size() + kSectorBytes; length > 0 && !HasFatalFailure();) {
    length -= kSectorBytes;
    SCOPED_TRACE("length " + std::to_string(length));
    truncateFile(path, length);
    const int32_t strip = kStrips[length / kSectorBytes % 4];
    const Conversion got = convert(path.c_str(), strip);
    EXPECT_EQ(got, coreConversion(overview.data(), length, pcd::Level::SixteenBase, strip));
    EXPECT_EQ(openImages(), 0u);
    if (length < 10240 + 36864) {
      EXPECT_EQ(got.failedIn, "init_image");
    } else {
      sheets += got.result == 1 && got.width >= 192;
    }
  }
  EXPECT_EQ(sheets, (overview.size() - 10240 - 36864) / kSectorBytes + 1);
}

TEST_F(MalformedFilesTest, SeededBitFlipsAndOverwrites) {
  const std::vector<uint8_t> pac = readBytes(writePac("original.pcd", markerPicture(512, 768), 3));
  const std::vector<Mutation> mutations = rawLevelMutations(pac);
  ASSERT_GE(mutations.size(), 1000u);
  expectMutationsAsCore(pac, mutations);
}

// Tables, row headers, rows and level fields of the portrait reference pac (rotation code 1),
// a part in each test, so that they run side by side.
class CodedCorruptionsTest : public MalformedFilesTest {
 protected:
  // count: the part's mutations, none missing for a region that was not found.
  void expectPartAsCore(CodedPart part, size_t count) {
    const std::vector<uint8_t> pac = readBytes(referencePac("portrait-16base.pcd"));
    const std::vector<Mutation> mutations = codedLevelMutations(pac, part);
    ASSERT_EQ(mutations.size(), count);
    expectMutationsAsCore(pac, mutations);
  }
};

// Damage that keeps all of 16Base: the level-location fields one off or lost, code words
// with bits set past their length, 16Base cut in the zero fill after its end marker; and
// damage that costs a few rows only: the first 4Base row header read as the end, a 16Base
// sector missing, the file cut in 16Base's rows. Each presents 16Base through the chain as
// the core does, the first ones with every row of the unchanged file.
TEST_F(CodedCorruptionsTest, LevelsKeptWhole) {
  const std::vector<uint8_t> pac = readBytes(referencePac("portrait-16base.pcd"));
  const CodedFields fields = codedFields(pac);
  const size_t fieldsAt = kSectorBytes + 1539, firstRow = size_t{kFourBaseRowsSector} * kSectorBytes;
  ASSERT_EQ(std::vector<uint8_t>(pac.begin() + firstRow, pac.begin() + firstRow + 3),
            (std::vector<uint8_t>{0xFF, 0xFF, 0xFE}))
      << "the first 4Base row starts the sector";
  const auto setField = [](std::vector<uint8_t>& f, size_t at, uint32_t value) {
    f[at] = static_cast<uint8_t>(value >> 8);
    f[at + 1] = static_cast<uint8_t>(value);
  };
  const struct {
    const char* label;
    std::function<void(std::vector<uint8_t>&)> change;
    bool whole;
  } cases[] = {
      {"V one too small", [&](std::vector<uint8_t>& f) { setField(f, fieldsAt, fields.fourBaseEnd - 1); }, true},
      {"V one too large", [&](std::vector<uint8_t>& f) { setField(f, fieldsAt, fields.fourBaseEnd + 1); }, true},
      {"V zero", [&](std::vector<uint8_t>& f) { setField(f, fieldsAt, 0); }, true},
      {"16Base end sector one too large",
       [&](std::vector<uint8_t>& f) { setField(f, fieldsAt + 2, fields.sixteenBaseEnd + 1); }, true},
      {"16Base end sector one too small",
       [&](std::vector<uint8_t>& f) { setField(f, fieldsAt + 2, fields.sixteenBaseEnd - 1); }, true},
      {"4Base code words with every bit past their length set",
       [](std::vector<uint8_t>& f) {
         uint8_t* table = f.data() + size_t{kFourBaseTableSector} * kSectorBytes;
         for (size_t k = 0; k <= table[0]; ++k) {
           uint8_t* entry = table + 1 + 4 * k;
           const unsigned word = (unsigned{entry[1]} << 8 | entry[2]) | ((1u << (15 - entry[0])) - 1);
           entry[1] = static_cast<uint8_t>(word >> 8);
           entry[2] = static_cast<uint8_t>(word);
         }
       },
       true},
      {"cut in the zero fill after 16Base's end marker", [](std::vector<uint8_t>& f) { f.resize(f.size() - 200); },
       true},
      // Row 0 becomes 1024 with one bit, the third of the row number.
      {"the first 4Base row header read as the end", [&](std::vector<uint8_t>& f) { f[firstRow + 3] ^= 0x08; }, false},
      {"a 16Base sector missing",
       [](std::vector<uint8_t>& f) {
         f.erase(f.end() - 400 * kSectorBytes, f.end() - 399 * kSectorBytes);
       },
       false},
      {"cut in 16Base's rows", [](std::vector<uint8_t>& f) { f.resize(f.size() - 300 * kSectorBytes - 77); }, false},
  };
  UnchangedConversions unchanged(pac);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].label);
    std::vector<uint8_t> bytes = pac;
    cases[i].change(bytes);
    const std::string path = writeBytes("kept.pcd", bytes);
    const int32_t strip = kStrips[i % 4];
    const Conversion got = expectAsCore(path, bytes, bytes.size(), pcd::Level::SixteenBase, strip);
    EXPECT_EQ(uint64_t(got.width) * got.height, pixels(pcd::Level::SixteenBase));
    if (cases[i].whole) {
      EXPECT_EQ(got, unchanged.at(pcd::Level::SixteenBase, strip, RowsRead::Ends));
    }
  }
}

TEST_F(CodedCorruptionsTest, Tables) { expectPartAsCore(CodedPart::Tables, 250); }
TEST_F(CodedCorruptionsTest, RowHeaders) { expectPartAsCore(CodedPart::RowHeaders, 300); }
TEST_F(CodedCorruptionsTest, Rows) { expectPartAsCore(CodedPart::Rows, 250); }
TEST_F(CodedCorruptionsTest, LevelFields) { expectPartAsCore(CodedPart::LevelFields, 200); }
