// Inputs the module cannot open: its own text for each, no output, the others still done.
#include "Files.h"
#include "HostTest.h"
#include "Product.h"

namespace {

using InputFailure = HostTest;

// Returns the landscape sample's bytes, changed.
template <typename Change>
std::vector<uint8_t> changedSample(Change change) {
  // Reads the sample anew on each call, so one case's change never reaches another.
  std::vector<uint8_t> bytes = readBytes(samplePath("landscape.pcd"));
  change(bytes);
  return bytes;
}

TEST_F(InputFailure, ModuleTextNoOutputAndStatus) {
  struct Case {
    const char* name;
    bool exists;
    std::vector<uint8_t> bytes;
  };
  // One name that does not exist, then files spoiled by content: empty, without structure, one
  // byte changed at 0x800, cut to 700000 bytes, and starting with PCD_OPA.
  const Case cases[] = {
      {"missing.pcd", false, {}},
      {"empty.pcd", true, {}},
      {"text.pcd", true, std::vector<uint8_t>(4096, 'x')},
      {"no signature.pcd", true, changedSample([](std::vector<uint8_t>& b) { b[0x800] = 'X'; })},
      {"truncated.pcd", true, changedSample([](std::vector<uint8_t>& b) { b.resize(700000); })},
      {"overview.pcd", true,
       changedSample([](std::vector<uint8_t>& b) { std::copy_n("PCD_OPA", 7, b.begin()); })},
  };
  for (const Case& c : cases) {
    if (c.exists) writeBytes(work / c.name, c.bytes);
    const ProgramRun result = run({c.name});
    EXPECT_EQ(result.exitCode, 1u) << c.name;
    EXPECT_EQ(result.err, openFailure(c.name) + "\n0 converted, 1 failed\n") << c.name;
    EXPECT_EQ(result.out, "") << c.name;
    // Dropping the last 4 characters, .pcd, gives the name the output would have had.
    EXPECT_FALSE(pathExists(work / (std::string(c.name, strlen(c.name) - 4) + ".bmp"))) << c.name;
  }
  // Six cases less missing.pcd, which was never written, leaves five entries.
  EXPECT_EQ(folderEntries(work.path()).size(), std::size(cases) - 1) << "only the inputs";
}

TEST_F(InputFailure, OtherFilesAreStillConverted) {
  copySample("landscape.pcd", "first.pcd");
  copySample("portrait-ccw.pcd", "last.pcd");
  CreateDirectoryA((work / "out").c_str(), nullptr);
  // The missing file stands between two good ones, so the last shows that the batch goes on after
  // a failure.
  const ProgramRun result = run({"-o", "out", "first.pcd", "missing.pcd", "last.pcd"});
  // One failure sets the status to 1 even though two files were converted.
  EXPECT_EQ(result.exitCode, 1u);
  EXPECT_EQ(result.err, openFailure("missing.pcd") + "\n2 converted, 1 failed\n");
  EXPECT_EQ(folderEntries(work / "out"), (std::vector<std::string>{"first.bmp", "last.bmp"}));
  expectCoreBmp(work / "out\\first.bmp", work / "first.pcd");
  expectCoreBmp(work / "out\\last.bmp", work / "last.pcd");
}

}  // namespace
