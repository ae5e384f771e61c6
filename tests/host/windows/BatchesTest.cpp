// Batches as a user resumes and places them: outputs that exist already are refused,
// replaced or skipped; a missing output folder is made with its parents.
#include "FileBytes.h"
#include "HostTest.h"

namespace {

using Names = std::vector<std::string>;

class Batches : public HostTest {
 protected:
  // All three inputs are copies of one sample, so any of them can serve as the reference for any
  // output.
  void SetUp() override {
    for (const char* name : {"a.pcd", "b.pcd", "c.pcd"}) copySample("landscape.pcd", name);
  }
};

TEST_F(Batches, ExistingOutputsRefusedSkippedOrReplaced) {
  CreateDirectoryA((work / "out").c_str(), nullptr);
  // These bytes are no picture, so finding them unchanged after a run proves that a.bmp was not
  // written again.
  const std::vector<uint8_t> keep = {'k', 'e', 'e', 'p'};
  writeBytes(work / "out\\a.bmp", keep);

  // One at a time, so that the names come in the inputs' order.
  const ProgramRun refused = run({"-j", "1", "-o", "out", "a.pcd", "b.pcd", "c.pcd"});
  // One refused input makes the status 1, yet the other two are still converted and listed.
  EXPECT_EQ(refused.exitCode, 1u);
  EXPECT_EQ(refused.out, "out/b.bmp\nout/c.bmp\n");
  EXPECT_EQ(refused.err,
            "pcd2bmp: a.pcd: out/a.bmp exists already (--force replaces it, -n skips it)\n"
            "2 converted, 1 failed\n");
  EXPECT_EQ(readBytes(work / "out\\a.bmp"), keep);

  // Resuming: everything there is left alone, and that is no failure.
  for (const char* skip : {"-n", "--skip-existing"}) {
    const ProgramRun skipped = run({skip, "-o", "out", "a.pcd", "b.pcd", "c.pcd"});
    EXPECT_EQ(skipped.exitCode, 0u) << skip;
    EXPECT_EQ(skipped.out, "") << skip;
    EXPECT_EQ(skipped.err, "0 converted, 3 skipped, 0 failed\n") << skip;
    EXPECT_EQ(readBytes(work / "out\\a.bmp"), keep) << skip;
  }
  // With c.bmp gone and the other two present, a resumed run has exactly one conversion to do: 1
  // converted, 2 skipped.
  DeleteFileA((work / "out\\c.bmp").c_str());
  const ProgramRun resumed = run({"-n", "-o", "out", "a.pcd", "b.pcd", "c.pcd"});
  EXPECT_EQ(resumed.exitCode, 0u);
  EXPECT_EQ(resumed.out, "out/c.bmp\n");
  EXPECT_EQ(resumed.err, "1 converted, 2 skipped, 0 failed\n");

  const ProgramRun forced = run({"--force", "-o", "out", "a.pcd", "b.pcd", "c.pcd"});
  EXPECT_EQ(forced.exitCode, 0u) << forced.err;
  EXPECT_EQ(forced.err, "3 converted, 0 failed\n");
  // This includes a.bmp, which held the placeholder bytes until now, so a real picture there shows
  // that --force replaced it.
  for (const char* name : {"a", "b", "c"})
    expectCoreBmp(work / ("out\\" + std::string(name) + ".bmp"), work / "a.pcd");
  // The exact listing also shows that no temporary file stays behind in the folder.
  EXPECT_EQ(folderEntries(work / "out"), (Names{"a.bmp", "b.bmp", "c.bmp"}));
}

TEST_F(Batches, MissingOutputFolderIsMade) {
  // Two threads may finish in either order, so the listed names are searched for one by one
  // instead of comparing the whole output. The options also try the attached forms -j2 and
  // --output-dir=.
  const ProgramRun result = run({"-j2", "--output-dir=new/deeper/still", "a.pcd", "b.pcd"});
  EXPECT_EQ(result.exitCode, 0u) << result.err;
  EXPECT_EQ(result.err, "2 converted, 0 failed\n");
  EXPECT_NE(result.out.find("new/deeper/still/a.bmp\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("new/deeper/still/b.bmp\n"), std::string::npos) << result.out;
  EXPECT_EQ(folderEntries(work / "new\\deeper\\still"), (Names{"a.bmp", "b.bmp"}));
  expectCoreBmp(work / "new\\deeper\\still\\b.bmp", work / "b.pcd");
}

TEST_F(Batches, FolderThatCannotBeMade) {
  // a.pcd is an ordinary file, so no folder can be made beneath it. The message names a.pcd, the
  // part of the path that fails, rather than the whole a.pcd/sub.
  const ProgramRun result = run({"-o", "a.pcd/sub", "b.pcd"});
  EXPECT_EQ(result.exitCode, 1u);
  // Only the start is compared, because a further reason follows the colon.
  EXPECT_EQ(result.err.rfind("pcd2bmp: cannot make folder a.pcd: ", 0), 0u) << result.err;
  EXPECT_EQ(result.out, "");
  // The failure comes before any conversion: b.pcd has no output, neither beside it nor elsewhere.
  EXPECT_EQ(folderEntries(work.path()), (Names{"a.pcd", "b.pcd", "c.pcd"}));
}

}  // namespace
