// Inputs the module cannot open: its own text for each with our library's reason, no output,
// the others still done.
#include "FileBytes.h"
#include "HostTest.h"
#include "Product.h"
#include "Win32Error.h"

namespace {

using InputFailure = HostTest;

// Returns the landscape sample's bytes, changed.
template <typename Change>
std::vector<uint8_t> changedSample(Change change) {
  // The change is made to the bytes in memory, so the sample on disk stays as it is for the other
  // tests.
  std::vector<uint8_t> bytes = readBytes(samplePath("landscape.pcd"));
  change(bytes);
  return bytes;
}

std::vector<uint8_t> cutSample(size_t bytes) {
  // Keeps the first bytes of the sample. A count beyond its size would lengthen it with zeros
  // instead of cutting it.
  return changedSample([&](std::vector<uint8_t>& b) { b.resize(bytes); });
}

TEST_F(InputFailure, ModuleTextWithTheReasonNoOutputAndStatus) {
  struct Case {
    const char* name;
    bool exists;
    std::vector<uint8_t> bytes;
    std::string reason;
  };
  // The reasons depend on where a file ends. One cut at 3000 lacks part of the header, so 4096
  // bytes are asked for; one cut at 4096 or 700000 has its header, and tooShortReason words what
  // is missing. The text file is 4096 bytes long so that its content and not its length is
  // refused.
  const Case cases[] = {
      {"missing.pcd", false, {}, missingFileReason()},
      {"empty.pcd", true, {}, "an empty file"},
      {"text.pcd", true, std::vector<uint8_t>(4096, 'x'), "not an image pac"},
      {"no signature.pcd", true, changedSample([](std::vector<uint8_t>& b) { b[0x800] = 'X'; }),
       "not an image pac"},
      {"truncated.pcd", true, cutSample(700000), tooShortReason(700000)},
      {"header only.pcd", true, cutSample(4096), tooShortReason(4096)},
      {"half a header.pcd", true, cutSample(3000),
       "too short: the file ends at byte 3000, the image needs 4096"},
      {"overview.pcd", true,
       changedSample([](std::vector<uint8_t>& b) {
         // Seven characters, without the string's terminating zero, overwrite the start of the
         // sample; the zeros at bytes 10 and 11 then make it an overview with no thumbnails.
         std::copy_n("PCD_OPA", 7, b.begin());
         b[10] = b[11] = 0;
       }),
       "a disc's overview file that counts no thumbnails"},
  };
  for (const Case& c : cases) {
    if (c.exists) writeBytes(work / c.name, c.bytes);
    const ProgramRun result = run({c.name});
    EXPECT_EQ(result.exitCode, 1u) << c.name;
    EXPECT_EQ(result.err, openFailure(c.name, c.reason) + "\n0 converted, 1 failed\n") << c.name;
    EXPECT_EQ(result.out, "") << c.name;
    // The name less its last four characters, so "missing.pcd" would have given "missing.bmp".
    EXPECT_FALSE(pathExists(work / (std::string(c.name, strlen(c.name) - 4) + ".bmp"))) << c.name;
  }
  // One less than the cases, because missing.pcd was never written: 8 cases leave 7 files.
  EXPECT_EQ(folderEntries(work.path()).size(), std::size(cases) - 1) << "only the inputs";
}

TEST_F(InputFailure, FoldersAndLockedFiles) {
  ASSERT_TRUE(CreateDirectoryA((work / "folder.pcd").c_str(), nullptr));
  const std::string locked = copySample("landscape.pcd", "locked.pcd");
  // A share mode of 0 refuses every other open while this handle exists, so the program meets a
  // sharing violation. The handle has to stay open until run has returned.
  const HANDLE lock = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  CreateDirectoryA((work / "out").c_str(), nullptr);

  // A folder is a disc or a folder of image pacs: one without any fails alone.
  const ProgramRun result = run({"-j", "1", "-o", "out", "folder.pcd", "locked.pcd"});
  CloseHandle(lock);
  EXPECT_EQ(result.exitCode, 1u);
  EXPECT_EQ(result.err, "pcd2bmp: folder.pcd: a folder that holds no image pac\n" +
                            openFailure("locked.pcd", "unreadable: " + win32ErrorText(ERROR_SHARING_VIOLATION)) +
                            "\n0 converted, 2 failed\n");
  EXPECT_TRUE(folderEntries(work / "out").empty());
}

TEST_F(InputFailure, OtherFilesAreStillConverted) {
  copySample("landscape.pcd", "first.pcd");
  copySample("portrait-ccw.pcd", "last.pcd");
  CreateDirectoryA((work / "out").c_str(), nullptr);
  // The missing file stands between two good ones: a batch that stopped at the first failure would
  // leave no last.bmp. One failure is enough for status 1, even with two files converted.
  const ProgramRun result = run({"-o", "out", "first.pcd", "missing.pcd", "last.pcd"});
  EXPECT_EQ(result.exitCode, 1u);
  EXPECT_EQ(result.err, openFailure("missing.pcd", missingFileReason()) + "\n2 converted, 1 failed\n");
  EXPECT_EQ(folderEntries(work / "out"), (std::vector<std::string>{"first.bmp", "last.bmp"}));
  expectCoreBmp(work / "out\\first.bmp", work / "first.pcd");
  expectCoreBmp(work / "out\\last.bmp", work / "last.pcd");
}

}  // namespace
