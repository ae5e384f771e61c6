// Our PCDLIB32.dll through its ordinals: open, size, progress, read and close, with good
// files, bad files and bad handles.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <utility>

#include "ImportPatch.h"
#include "LibraryFixture.h"
#include "ThumbnailTurns.h"
#include "Win32Error.h"
#include "pcd/Error.h"

namespace {

// Drives the library through its exported calls as a host does: open, size, progress, read, close.
// Pacs are written or cut to shape, opened at the level PCDLIB_RESOLUTION asks for, and their rows
// compared with the decoder core's. The relays record progress through a pointer passed as the
// registered value, and a counting ReadFile patched into the library ties those reports to the
// file reading under way. Bad files and handles must fail with their own status and leave the
// caller's memory alone. Settings go into the environment before the open they are meant for.
struct RelayLog {
  std::vector<std::pair<int32_t, int32_t>> reports;
  uint32_t value = 0;
};

// value is the address of a RelayLog, carried in the 32 bits a relay is given. It is stored as
// well, so that a test can check that the library passed on the number registered.
int32_t __cdecl recordingRelay(int32_t done, int32_t total, uint32_t value) {
  auto* log = reinterpret_cast<RelayLog*>(value);
  log->reports.emplace_back(done, total);
  log->value = value;
  return 0;
}

constexpr size_t kBaseLine = 768 * 3;

// The two reference pacs and their IPI's end sectors: 4Base's (V) and 16Base's, the file's end.
constexpr struct {
  const char* name;
  uint32_t fourBaseEnd, sixteenBaseEnd;
} kLandscape{"landscape-16base.pcd", 586, 1737}, kPortrait{"portrait-16base.pcd", 601, 1806};
constexpr size_t kSector = 2048;

// The reference pac cut after `length` bytes (all of it for 0), with the attribute byte's
// highest-level bits replaced by `highest` unless it is negative.
std::string referenceVariant(const char* name, size_t length, int highest) {
  std::vector<uint8_t> bytes = readBytes(referencePac(name));
  if (length != 0) bytes.resize(length);
  uint8_t& attribute = bytes[kSector + 1538];
  // The level sits in bits 2 and 3 and the other bits are kept: highest 1 clears 0x0C and sets
  // 0x04. highest must lie in 0 to 3 to stay within them.
  if (highest >= 0) attribute = static_cast<uint8_t>((attribute & ~0x0C) | highest << 2);
  return writeBytes("variant.pcd", bytes);
}

// Bytes the library has read from files, counted by a stand-in for its ReadFile.
std::atomic<uint64_t> libraryBytesRead{0};

// Goes into the library's imports alone. The call to ReadFile in here uses the test's own import,
// so it reaches the system's function instead of coming back.
BOOL WINAPI countingReadFile(HANDLE file, void* buffer, DWORD bytes, DWORD* done, OVERLAPPED* overlapped) {
  const BOOL read = ReadFile(file, buffer, bytes, done, overlapped);
  // Counts what was delivered and not what was asked for, which can differ at the end of the file.
  // A failed read adds nothing, and done may be null.
  if (read && done) libraryBytesRead += *done;
  return read;
}

// A report, and how much of the file the library had read when it came.
struct ReportAndReads {
  int32_t done, total;
  uint64_t bytesRead;
};

// Notes the counter at the moment of the report, so a test can tell later whether reading was
// still going on.
int32_t __cdecl recordingReadsRelay(int32_t done, int32_t total, uint32_t value) {
  reinterpret_cast<std::vector<ReportAndReads>*>(value)->push_back({done, total, libraryBytesRead});
  return 0;
}

}  // namespace

TEST_F(LibraryTest, PresentsBaseUprightForEachOrientation) {
  const struct {
    uint8_t rotation;
    // The size of the upright picture. Codes 1 and 3 are quarter turns, which swap the sides: 512
    // by 768 where 0 and 2 give 768 by 512.
    int16_t width, height;
  } cases[] = {{0, 768, 512}, {1, 512, 768}, {2, 768, 512}, {3, 512, 768}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.rotation});
    const std::string path = writePac("orientation.pcd", markerPicture(c.width, c.height), c.rotation);
    const PcdImageHandle image = openOk(path);
    expectPresents(image, path, pcd::Level::Base, c.width, c.height);
    pcdlib.close(image);
  }
}

TEST_F(LibraryTest, ResolutionSettingSelectsTheLevel) {
  const std::string path = writePac("levels.pcd", markerPicture(768, 512), 0);
  const struct {
    const char* setting;
    pcd::Level level;
    // Each level halves the sides of the one above: 768 by 512 becomes 384 by 256 at base4 and 192
    // by 128 at base16.
    int16_t width, height;
  } cases[] = {{"base16", pcd::Level::BaseOver16, 192, 128},
               {"BASE4", pcd::Level::BaseOver4, 384, 256},
               {"base", pcd::Level::Base, 768, 512},
               // The file offers nothing above Base: the higher levels fall back to it, and
               // so do the default (unset, the highest) and values the library does not know.
               {"4base", pcd::Level::Base, 768, 512},
               {"max", pcd::Level::Base, 768, 512},
               {nullptr, pcd::Level::Base, 768, 512},
               {"bogus", pcd::Level::Base, 768, 512}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "unset");
    SetEnvironmentVariableA("PCDLIB_RESOLUTION", c.setting);
    const PcdImageHandle image = openOk(path);
    expectPresents(image, path, c.level, c.width, c.height);
    pcdlib.close(image);
  }
}

// Both reference pacs whole, cut short and with a lower highest level in their attribute
// byte: each setting presents the level asked for where the file offers it, else the
// highest one below it that it does, upright, with the decoder core's rows of that level.
TEST_F(LibraryTest, ResolutionSettingOnCodedLevelsFallsBackToWhatTheFileOffers) {
  using pcd::Level;
  // These lengths are in bytes, each at a sector boundary where the offer changes: 586 * 2048 =
  // 1200128 keeps 4Base and nothing after it, 384 * 2048 = 786432 keeps Base.
  const size_t afterFourBase = kLandscape.fourBaseEnd * kSector;
  // Ends with 16Base's tables, 14 sectors past 4Base, so none of its coded rows are left: (601 +
  // 14) * 2048 = 1259520. That is not enough for the level to be offered.
  const size_t sixteenBaseTablesOnly = (kPortrait.fourBaseEnd + 14) * kSector;
  const size_t afterBase = 384 * kSector;
  const size_t shortOfSixteenBase = (kPortrait.sixteenBaseEnd - 1) * kSector;
  const struct {
    const char* label;
    const char* file;
    size_t length;
    // Replaces the highest level in the attribute byte: with 1 the pac offers nothing above 4Base
    // although its 16Base data are all there, with 0 nothing above Base. -1 leaves the byte alone.
    int highest;
    const char* setting;
    Level level;
    int16_t width, height;
  } cases[] = {
      {"whole", kLandscape.name, 0, -1, "16base", Level::SixteenBase, 3072, 2048},
      {"whole", kLandscape.name, 0, -1, "MAX", Level::SixteenBase, 3072, 2048},
      {"whole", kLandscape.name, 0, -1, "4base", Level::FourBase, 1536, 1024},
      {"whole", kLandscape.name, 0, -1, "base", Level::Base, 768, 512},
      {"whole", kPortrait.name, 0, -1, "16Base", Level::SixteenBase, 2048, 3072},
      {"whole", kPortrait.name, 0, -1, "max", Level::SixteenBase, 2048, 3072},
      {"whole", kPortrait.name, 0, -1, "4base", Level::FourBase, 1024, 1536},
      {"whole", kPortrait.name, 0, -1, "base", Level::Base, 512, 768},
      {"whole", kPortrait.name, 0, -1, "base16", Level::BaseOver16, 128, 192},
      {"cut after 4Base", kLandscape.name, afterFourBase, -1, "16base", Level::FourBase, 1536, 1024},
      {"cut after 4Base", kLandscape.name, afterFourBase, -1, "max", Level::FourBase, 1536, 1024},
      // A level whose tables are whole is presented with the rows that are there.
      {"cut a sector before 4Base's end", kLandscape.name, afterFourBase - kSector, -1, "max", Level::FourBase, 1536,
       1024},
      {"cut after 16Base's tables", kPortrait.name, sixteenBaseTablesOnly, -1, "16base", Level::FourBase, 1024, 1536},
      {"cut a sector short of 16Base", kPortrait.name, shortOfSixteenBase, -1, "16base", Level::SixteenBase, 2048,
       3072},
      {"cut after Base", kLandscape.name, afterBase, -1, "16base", Level::Base, 768, 512},
      {"cut after Base", kPortrait.name, afterBase, -1, "4base", Level::Base, 512, 768},
      {"attribute says 4Base", kLandscape.name, 0, 1, "16base", Level::FourBase, 1536, 1024},
      {"attribute says Base", kPortrait.name, 0, 0, "max", Level::Base, 512, 768},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.label + ", " + c.setting);
    const std::string path = referenceVariant(c.file, c.length, c.highest);
    SetEnvironmentVariableA("PCDLIB_RESOLUTION", c.setting);
    const PcdImageHandle image = openOk(path);
    // The same variant is handed over for the core's rows, so the expected picture has the same
    // cut as the one the library opened.
    expectPresents(image, path, c.level, c.width, c.height);
    pcdlib.close(image);
  }
}

TEST_F(LibraryTest, StripsAndRowsMatchOneRead) {
  const std::string path = writePac("strips.pcd", markerPicture(768, 512), 0);
  const std::vector<uint8_t> expected = coreRows(path, pcd::Level::Base, kBaseLine);
  const PcdImageHandle image = openOk(path);
  // 512 is not a multiple of 100: the last of those strips asks for rows 500 to 599, gets the 12
  // that exist, and must write nothing past them, where the buffer ends.
  for (int16_t strip : {1, 16, 100}) {
    std::vector<uint8_t> rows(kBaseLine * 512);
    for (int16_t top = 0; top < 512; top += strip) {
      const PcdRect rect{top, 0, static_cast<int16_t>(top + strip), 767};
      ASSERT_EQ(pcdlib.read(image, &rect, rows.data() + top * kBaseLine, kBaseLine), 0);
    }
    EXPECT_EQ(rows, expected) << "strips of " << strip;
  }
  pcdlib.close(image);
}

TEST_F(LibraryTest, ProgressReachesTheRegisteredRelay) {
  const std::string path = writePac("progress.pcd", markerPicture(768, 512), 0);
  const PcdImageHandle image = openOk(path);
  RelayLog log;
  EXPECT_EQ(pcdlib.progress(image, recordingRelay, reinterpret_cast<uintptr_t>(&log)), 0);
  std::vector<uint8_t> rows(kBaseLine * 512);
  const PcdRect all{0, 0, 512, 767};
  ASSERT_EQ(pcdlib.read(image, &all, rows.data(), kBaseLine), 0);

  ASSERT_GE(log.reports.size(), 2u);
  // Whole percents from 0 to 100 make 101 reports; one more is allowed.
  EXPECT_LE(log.reports.size(), 102u) << "about once per percent at most";
  EXPECT_EQ(log.value, reinterpret_cast<uintptr_t>(&log));
  // Taken from the first report instead of assuming a unit; what counts is that it stays the same
  // and that the last report reaches it.
  const int32_t total = log.reports.front().second;
  EXPECT_EQ(log.reports.front().first, 0);
  EXPECT_EQ(log.reports.back(), std::make_pair(total, total));
  for (size_t i = 1; i < log.reports.size(); ++i) {
    EXPECT_GE(log.reports[i].first, log.reports[i - 1].first);
    EXPECT_EQ(log.reports[i].second, total);
  }
  pcdlib.close(image);
}

// A 16Base image's first read decodes the level, which takes tens of milliseconds: the relay
// hears of it while it runs, while the library is still reading the file, and not only
// when the rows are copied after it. Both for a host's strip of 16 rows and for all rows.
TEST_F(LibraryTest, ProgressReportsThroughA16BaseDecode) {
  const ImportPatch counting(library(), "KERNEL32.dll", "ReadFile", reinterpret_cast<void*>(countingReadFile));
  ASSERT_TRUE(counting.active());
  SetEnvironmentVariableA("PCDLIB_RESOLUTION", "16base");
  const std::string path = referencePac(kLandscape.name);
  constexpr size_t kLine = 3072 * 3;
  for (const int16_t rows : {16, 2048}) {
    SCOPED_TRACE(rows);
    // A fresh image each time, because the first read is the one that decodes the level; another
    // read of the same image could find it already loaded and leave the file alone.
    const PcdImageHandle image = openOk(path);
    std::vector<ReportAndReads> reports;
    ASSERT_EQ(pcdlib.progress(image, recordingReadsRelay, reinterpret_cast<uintptr_t>(&reports)), 0);
    std::vector<uint8_t> buffer(kLine * rows);
    const PcdRect rect{0, 0, rows, 3071};
    // Reset after the open, whose own reading must not count towards the read's.
    libraryBytesRead = 0;
    ASSERT_EQ(pcdlib.read(image, &rect, buffer.data(), kLine), 0);
    const uint64_t readInAll = libraryBytesRead;
    pcdlib.close(image);

    // 4Base ends at sector 586 of 1737, so more than 1000 sectors is more than one pass over the
    // lower levels can give: it points to 16Base's own data.
    EXPECT_GT(readInAll, 1000u * kSector) << "the read decoded the level from the file";
    ASSERT_GE(reports.size(), 2u);
    EXPECT_LE(reports.size(), 102u) << "about once per percent at most";
    EXPECT_EQ(reports.front().done, 0);
    EXPECT_EQ(reports.back().done, rows);
    size_t whileReading = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
      EXPECT_EQ(reports[i].total, rows);
      if (i > 0) {
        EXPECT_GE(reports[i].done, reports[i - 1].done);
      }
      // Counts reports that lie between the first and the last step and came before the final byte
      // was read. If the library reported just while copying rows, bytesRead would equal readInAll
      // each time and none would count.
      if (reports[i].done > 0 && reports[i].done < rows && reports[i].bytesRead < readInAll) ++whileReading;
    }
    EXPECT_GT(whileReading, 5u) << "reports between 0 and the total while the file was still being read";
  }
}

TEST_F(LibraryTest, BadFilesAreRefusedWithTheirReasonAndLeaveTheHandleAlone) {
  std::vector<uint8_t> bytes = readBytes(writePac("good.pcd", markerPicture(768, 512), 0));
  std::vector<uint8_t> noSignature = bytes;
  memcpy(noSignature.data() + 0x800, "PCD_XXX", 7);
  std::vector<uint8_t> overview(bytes.size(), 0);
  memcpy(overview.data(), "PCD_OPA", 7);
  // Base ends at 0xC0000 = 786432; one sector less gives the 784384 in the expected reason.
  const std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + 0xC0000 - 2048);
  const std::vector<uint8_t> headerOnly(bytes.begin(), bytes.begin() + 4096);
  const std::vector<uint8_t> partOfTheHeader(bytes.begin(), bytes.begin() + 3000);
  const std::string locked = writeBytes("locked.pcd", bytes);
  // Share mode 0 shuts out other opens, so the library gets a sharing violation for as long as
  // this handle lives.
  const HANDLE lock = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);

  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  const std::string tooShort = "too short: the file ends at byte ";
  const struct {
    const char* label;
    // Null leaves the variable unset. The level asked for decides how many bytes the file must
    // have: the same 4096 bytes are short of 786432 by default and of 45056 at base16.
    const char* resolution;
    std::string path;
    pcd::Error error;
    std::string reason;
  } cases[] = {
      {"missing", nullptr, writeBytes("x", {}) + ".missing", pcd::Error::Unreadable,
       "unreadable: " + win32ErrorText(ERROR_FILE_NOT_FOUND)},
      {"locked", nullptr, locked, pcd::Error::Unreadable,
       "unreadable: " + win32ErrorText(ERROR_SHARING_VIOLATION)},
      {"folder", nullptr, folder, pcd::Error::Unreadable, "a folder, not a file"},
      {"empty", nullptr, writeBytes("empty.pcd", {}), pcd::Error::NotImagePac, "an empty file"},
      {"no signature", nullptr, writeBytes("nosig.pcd", noSignature), pcd::Error::NotImagePac,
       "not an image pac"},
      {"overview counting no thumbnails", nullptr, writeBytes("overview.pcd", overview), pcd::Error::EmptyOverview,
       "a disc's overview file that counts no thumbnails"},
      {"overview ending before its first thumbnail", nullptr,
       writeBytes("short-overview.pcd", pcd::writer::writeOverview({}, 3)), pcd::Error::Truncated,
       tooShort + "10240, the image needs 47104"},
      {"part of the header", nullptr, writeBytes("part.pcd", partOfTheHeader),
       pcd::Error::Truncated, tooShort + "3000, the image needs 4096"},
      {"header only", nullptr, writeBytes("header.pcd", headerOnly), pcd::Error::Truncated,
       tooShort + "4096, the image needs 786432"},
      {"truncated", nullptr, writeBytes("short.pcd", truncated), pcd::Error::Truncated,
       tooShort + "784384, the image needs 786432"},
      {"header only at base16", "base16", writeBytes("header.pcd", headerOnly),
       pcd::Error::Truncated, tooShort + "4096, the image needs 45056"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SetEnvironmentVariableA("PCDLIB_RESOLUTION", c.resolution);
    PcdImageHandle image = 0x5A5A5A5A;
    EXPECT_EQ(pcdlib.open(c.path.c_str(), &image), static_cast<PcdStatus>(c.error));
    EXPECT_EQ(image, 0x5A5A5A5Au);
    EXPECT_EQ(lastReason(), c.reason);
  }
  // The lock has to last through the loop and go before the open below, which shows that nothing
  // but the lock had kept this file shut.
  CloseHandle(lock);
  PcdImageHandle image = 0x5A5A5A5A;
  EXPECT_NE(pcdlib.open(nullptr, &image), 0);
  EXPECT_EQ(image, 0x5A5A5A5Au);
  EXPECT_EQ(lastReason(), "unreadable: " + win32ErrorText(ERROR_INVALID_NAME));

  pcdlib.close(openOk(locked));
  EXPECT_EQ(lastReason(), "") << "a successful open clears the reason";
}

TEST_F(LibraryTest, ZeroUnknownAndClosedHandlesFail) {
  const std::string path = writePac("handles.pcd", markerPicture(768, 512), 0);
  const PcdImageHandle closed = openOk(path);
  pcdlib.close(closed);
  pcdlib.close(closed);  // a second close is ignored
  std::vector<uint8_t> rows(kBaseLine * 2, 0xA5);
  const PcdRect rect{0, 0, 1, 767};
  for (PcdImageHandle image : {PcdImageHandle{0}, PcdImageHandle{0xDEADBEEF}, closed}) {
    SCOPED_TRACE(image);
    PcdRect size{};
    EXPECT_EQ(pcdlib.size(image, &size), static_cast<PcdStatus>(pcd::Error::BadHandle));
    // With the value 0 the relay would write through a null pointer, so the refusal has to come
    // without calling it.
    EXPECT_EQ(pcdlib.progress(image, recordingRelay, 0), static_cast<PcdStatus>(pcd::Error::BadHandle));
    EXPECT_EQ(pcdlib.read(image, &rect, rows.data(), kBaseLine), static_cast<PcdStatus>(pcd::Error::BadHandle));
    pcdlib.close(image);
  }
  EXPECT_EQ(rows, std::vector<uint8_t>(kBaseLine * 2, 0xA5));
}

TEST_F(LibraryTest, OpenImagesGetDistinctHandlesAndShareTheFile) {
  const std::string path = writePac("shared.pcd", markerPicture(768, 512), 0);
  const PcdImageHandle first = openOk(path);
  const PcdImageHandle second = openOk(path);
  EXPECT_NE(first, second);

  // Other readers may open the file meanwhile; writers and deleters may not.
  HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  // Closed before the delete is tried, as this handle too would block it; the failure is then due
  // to the library's handles alone.
  CloseHandle(reader);
  EXPECT_FALSE(DeleteFileA(path.c_str()));

  // Both images hold the file, so both have to be closed before the delete can succeed.
  pcdlib.close(first);
  pcdlib.close(second);
  EXPECT_TRUE(DeleteFileA(path.c_str())) << "closing leaves the file closed";
}

TEST_F(LibraryTest, ImagesReadOnSeveralThreadsAtOnce) {
  const std::string path = writePac("threads.pcd", markerPicture(768, 512), 0);
  const std::vector<uint8_t> expected = coreRows(path, pcd::Level::Base, kBaseLine);
  std::vector<std::vector<uint8_t>> results(4, std::vector<uint8_t>(kBaseLine * 512));
  const PcdImageHandle sharedImage = openOk(path);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < results.size(); ++t)
    threads.emplace_back([&, t] {
      // Half the threads share one image, half open their own.
      const PcdImageHandle image = t % 2 ? sharedImage : openOk(path);
      for (int16_t top = 0; top < 512; top += 16) {
        const PcdRect rect{top, 0, static_cast<int16_t>(top + 16), 767};
        EXPECT_EQ(pcdlib.read(image, &rect, results[t].data() + top * kBaseLine, kBaseLine), 0);
      }
      if (image != sharedImage) pcdlib.close(image);
    });
  // After the joins the buffers are complete and no thread still uses the shared image, so it can
  // be closed.
  for (std::thread& thread : threads) thread.join();
  for (const std::vector<uint8_t>& rows : results) EXPECT_EQ(rows, expected);
  pcdlib.close(sharedImage);
}

// Ordinal 103 turns the thumbnails of the calling thread's next open, when that open is of an
// overview: a quarter turn makes the cells square; the open takes the codes, whatever it
// opens, so the one after it gets the sheet as stored; another thread's codes are its own.
TEST_F(LibraryTest, TheNextOverviewsThumbnailsTurned) {
  PcdLibTurnThumbnailsFunction turn = nullptr;
  ASSERT_TRUE(bindOrdinal(library(), kTurnThumbnailsOrdinal, turn));
  const std::vector<pcd::writer::RgbImage> thumbnails(2, markerPicture(192, 128));
  const std::string overview = writeBytes("OVERVIEW.PCD", pcd::writer::writeOverview(thumbnails, 2));
  const std::string pac = writePac("turns.pcd", markerPicture(768, 512), 0);
  // Each call is itself an open, and so uses up any codes waiting for its thread: the order of the
  // calls below matters.
  const auto sizeOf = [&](const std::string& path) {
    const PcdImageHandle image = openOk(path);
    PcdRect size{};
    EXPECT_EQ(pcdlib.size(image, &size), 0);
    pcdlib.close(image);
    return std::make_pair(size.right, size.bottom);
  };
  // The thumbnails are 192 by 128. One turned by a quarter is 128 by 192, so a cell that fits both
  // is 192 square: the width stays and the sheet grows by 192 - 128 = 64.
  const std::pair<int16_t, int16_t> stored = sizeOf(overview), square{stored.first, stored.second + 64};
  // One code for each thumbnail: the first stays as stored and the second is turned, which is
  // enough to make the cells square.
  const uint8_t codes[] = {0, 1};
  turn(codes, 2);
  EXPECT_EQ(sizeOf(overview), square);
  EXPECT_EQ(sizeOf(overview), stored) << "taken by the open before";
  turn(codes, 2);
  EXPECT_EQ(sizeOf(pac), std::make_pair(int16_t{768}, int16_t{512}));
  EXPECT_EQ(sizeOf(overview), stored) << "taken by the image pac's open";
  turn(codes, 2);
  // Joined at once, so the other thread's open is over before the next line shows that this
  // thread's codes are still waiting.
  std::thread([&] { EXPECT_EQ(sizeOf(overview), stored) << "another thread's"; }).join();
  EXPECT_EQ(sizeOf(overview), square);
}
