// The library's reason for the calling thread's last open or read (ordinal 101) after
// reads, and its being each thread's own. The reasons of failed opens are checked with the
// bad files (LibraryApiTest.cpp).
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "ImportPatch.h"
#include "LibraryFixture.h"
#include "Win32Error.h"
#include "pcd/Error.h"
#include "pcd/Image.h"
#include "pcd/Layout.h"

namespace {

// Checks the text the library gives as the reason for a thread's last open or read. The tests
// cause refusals, a failed disc read, damaged or missing levels and an overview short of
// thumbnails, and compare the text word for word with the expected one. A read that succeeds can
// still leave a reason, as a warning, so status and reason are checked apart. The reason is asked
// for before the same thread's next open or read, which would replace it.
constexpr size_t kBaseLine = 768 * 3;

// Takes the place of the library's ReadFile and fails like a damaged disc. The thread's error code
// is set before FALSE is returned, as the real function does, for the library to pick up.
BOOL WINAPI failingReadFile(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED) {
  SetLastError(ERROR_CRC);
  return FALSE;
}

TEST_F(LibraryTest, ReadsSayWhyTheyFailAndSuccessClearsTheReason) {
  const std::string path = writePac("reads.pcd", markerPicture(768, 512), 0);
  const PcdImageHandle image = openOk(path);
  std::vector<uint8_t> rows(kBaseLine * 512);
  const PcdRect outside{512, 0, 513, 767};
  EXPECT_NE(pcdlib.read(image, &outside, rows.data(), kBaseLine), 0);
  EXPECT_EQ(lastReason(), pcd::errorText(pcd::Error::BadRect));
  PcdRect size{};
  EXPECT_EQ(pcdlib.size(image, &size), 0);
  EXPECT_EQ(lastReason(), pcd::errorText(pcd::Error::BadRect)) << "only opens and reads set it";
  const PcdRect all{0, 0, 512, 767};
  EXPECT_EQ(pcdlib.read(image, &all, rows.data(), kBaseLine), 0);
  EXPECT_EQ(lastReason(), "");
  EXPECT_NE(pcdlib.read(0xDEADBEEF, &all, rows.data(), kBaseLine), 0);
  EXPECT_EQ(lastReason(), pcd::errorText(pcd::Error::BadHandle));
  pcdlib.close(image);

  // The first read loads the level: a disc error then is the system's reason.
  const PcdImageHandle unlucky = openOk(path);
  {
    // Patched after the open, so that the open's own reading succeeds and the read is the first
    // call to meet the error.
    const ImportPatch readFails(library(), "KERNEL32.dll", "ReadFile",
                                reinterpret_cast<void*>(failingReadFile));
    ASSERT_TRUE(readFails.active());
    EXPECT_EQ(pcdlib.read(unlucky, &all, rows.data(), kBaseLine),
              static_cast<PcdStatus>(pcd::Error::Unreadable));
  }
  EXPECT_EQ(lastReason(), "unreadable: " + win32ErrorText(ERROR_CRC));
  pcdlib.close(unlucky);
}

// A damaged or cut 16Base pac still reads, with a warning that names the level that
// suffered: each coded level's rows the core could not decode in the same bytes, counted
// within that level, and a level the header names that the file does not offer.
size_t sixteenBaseRows(const std::vector<uint8_t>& pac) {
  const uint8_t* ipi = pac.data() + pcd::layout::kIpiOffset;
  const size_t v = ipi[pcd::layout::kIpiFourBaseEnd] << 8 | ipi[pcd::layout::kIpiFourBaseEnd + 1];
  return (v + pcd::layout::kSixteenBaseDataOffset) * pcd::layout::kSectorBytes;
}

std::string damagedRowsText(const char* level, uint32_t rows) {
  return std::string(level) + " is damaged: " + std::to_string(rows) +
         " of its coded rows could not be decoded and show the detail of the level below";
}

constexpr char kSixteenBaseCutOff[] =
    "16base is cut off: the file ends before its code tables and the picture is shown at 4base";
constexpr char kFourBaseTableDamaged[] =
    "4base is damaged: its code table could not be read and the picture is shown at base";

TEST_F(LibraryTest, AReadOfADamagedLevelWarns) {
  const std::vector<uint8_t> whole = readBytes(referencePac("landscape-16base.pcd"));
  ASSERT_FALSE(whole.empty());
  const size_t fourBaseTable = size_t{pcd::layout::kFourBaseTableSector} * pcd::layout::kSectorBytes;
  const size_t fourBaseRows = size_t{pcd::layout::kFourBaseDataSector} * pcd::layout::kSectorBytes;
  const struct {
    const char* label;
    std::function<void(std::vector<uint8_t>&)> change;
    const char* atOpen;  // the level missing, which the open already knows
    // A function, since the count of damaged rows is known only once the core has read the same
    // bytes.
    std::function<std::string(const pcd::Image&)> warning;  // after a read, from the core's reading
  } cases[] = {
      {"16Base rows zeroed",
       [](std::vector<uint8_t>& f) {
         std::fill_n(f.begin() + static_cast<ptrdiff_t>(sixteenBaseRows(f) + 300000), 10000, 0);
       },
       "", [](const pcd::Image& core) { return damagedRowsText("16base", core.damagedRows(pcd::Level::SixteenBase)); }},
      {"4Base rows zeroed, 16Base whole",
       [&](std::vector<uint8_t>& f) { std::fill_n(f.begin() + static_cast<ptrdiff_t>(fourBaseRows + 30000), 5000, 0); },
       "", [](const pcd::Image& core) { return damagedRowsText("4base", core.damagedRows(pcd::Level::FourBase)); }},
      {"cut before the 16Base tables, in the 4Base rows",
       [&](std::vector<uint8_t>& f) { f.resize(fourBaseRows + 200000); },
       kSixteenBaseCutOff,
       [](const pcd::Image& core) {
         // Two levels suffer here: the cut takes 16Base away altogether and leaves 4Base part of
         // its rows, so both sentences are expected, the higher level first, joined by a
         // semicolon.
         return std::string(kSixteenBaseCutOff) + "; " +
                damagedRowsText("4base", core.damagedRows(pcd::Level::FourBase));
       }},
      {"4Base table damaged",
       [&](std::vector<uint8_t>& f) { f[fourBaseTable + 1] = 16; },
       kFourBaseTableDamaged, [](const pcd::Image&) { return std::string(kFourBaseTableDamaged); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<uint8_t> bytes = whole;
    c.change(bytes);
    const std::string path = writeBytes("damaged-16base.pcd", bytes);
    pcd::MemorySource source(bytes.data(), bytes.size());
    pcd::Image core;
    ASSERT_EQ(core.open(source, pcd::Level::SixteenBase), pcd::Error::Ok);
    // Wide enough for a 16Base line of 3072 pixels; cases that fall back to 4Base or Base use less
    // of it.
    uint8_t row[3072 * 3];
    const auto last = static_cast<int16_t>(core.width() - 1);
    // The damaged row counts are taken from the core after this read, just as the library's
    // warning is taken after its own.
    ASSERT_EQ(core.read({0, 0, 1, last}, row, sizeof row), pcd::Error::Ok);

    const PcdImageHandle image = openOk(path);
    // Damage inside the rows comes to light when they are decoded, so the open says nothing of it;
    // a level that is cut off or has a bad table is already named here.
    EXPECT_EQ(lastReason(), c.atOpen);
    const PcdRect first{0, 0, 1, last};
    EXPECT_EQ(pcdlib.read(image, &first, row, sizeof row), 0);
    const std::string warning = c.warning(core);
    EXPECT_EQ(lastReason(), warning);
    // Guards against damage that hits no coded row, where both sides would agree on zero. The
    // leading space keeps counts such as 10 from matching.
    EXPECT_EQ(warning.find(" 0 of"), std::string::npos) << "a level named as damaged has damaged rows";
    pcdlib.close(image);
  }
}

// An overview that counts more thumbnails than it holds shows those it holds, and says so.
TEST_F(LibraryTest, AReadOfAnOverviewShortOfItsCountWarns) {
  const std::vector<pcd::writer::RgbImage> thumbnails(3, markerPicture(192, 128));
  const std::string path = writeBytes("OVERVIEW.PCD", pcd::writer::writeOverview(thumbnails, 5));
  const PcdImageHandle image = openOk(path);
  PcdRect size{};
  ASSERT_EQ(pcdlib.size(image, &size), 0);
  std::vector<uint8_t> row(size.right * 3);
  // The size gives right as the width, but a rectangle's right is the last column, hence the 1
  // taken off.
  const PcdRect first{0, 0, 1, static_cast<int16_t>(size.right - 1)};
  EXPECT_EQ(pcdlib.read(image, &first, row.data(), static_cast<uint32_t>(row.size())), 0);
  EXPECT_EQ(lastReason(), "the overview counts 5 thumbnails; the sheet shows the 3 the file holds");
  pcdlib.close(image);
}

TEST_F(LibraryTest, EachThreadKeepsItsOwnReason) {
  std::vector<uint8_t> overview(4096, 0);
  memcpy(overview.data(), "PCD_OPA", 7);
  const std::string overviewPath = writeBytes("thread-overview.pcd", overview);
  const std::string textPath = writeBytes("thread-text.pcd", std::vector<uint8_t>(4096, 'x'));
  PcdImageHandle image = 0;
  ASSERT_NE(pcdlib.open(overviewPath.c_str(), &image), 0);

  // otherBefore starts as a text the library does not give, so that an empty result shows the
  // thread really asked.
  std::string otherReason, otherBefore = "unset";
  std::thread other([&] {
    otherBefore = lastReason();
    PcdImageHandle its = 0;
    EXPECT_NE(pcdlib.open(textPath.c_str(), &its), 0);
    otherReason = lastReason();
  });
  other.join();
  EXPECT_EQ(otherBefore, "") << "a thread that has not called yet has no reason";
  EXPECT_EQ(otherReason, "not an image pac");
  // Asked after the other thread has failed and ended: its reason must not have replaced this
  // one's.
  EXPECT_EQ(lastReason(), "a disc's overview file that counts no thumbnails");
}

}  // namespace
