// Outputs that cannot be written or must not be replaced: the host's own text, status 1,
// the existing files as they were and no temporary file left.
#include "FileBytes.h"
#include "HostTest.h"

namespace {

using Names = std::vector<std::string>;

// Each test starts with in.pcd as the only file in the working folder, so the folder listings
// below can be compared whole.
class OutputFailure : public HostTest {
 protected:
  void SetUp() override { copySample("landscape.pcd", "in.pcd"); }
};

TEST_F(OutputFailure, UnwritableOutputs) {
  CreateDirectoryA((work / "folder.bmp").c_str(), nullptr);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The messages stop after the last colon because a further reason follows there. --force rules
  // out the refusal of an existing name, leaving the failed write to be reported.
  const Case cases[] = {
      {{"in.pcd", "missing\\out.bmp"}, "pcd2bmp: in.pcd: cannot create a file in missing\\: "},
      {{"--force", "in.pcd", "folder.bmp"}, "pcd2bmp: in.pcd: cannot write folder.bmp: "},
  };
  for (const Case& c : cases) {
    const ProgramRun result = run(c.args);
    EXPECT_EQ(result.exitCode, 1u) << c.args.back();
    // rfind with position 0 matches only at the very start of the text.
    EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
    EXPECT_NE(result.err.find("\n0 converted, 1 failed\n"), std::string::npos) << result.err;
    // The listing also shows that the folder "missing" was not created for the output.
    EXPECT_EQ(folderEntries(work.path()), (Names{"folder.bmp", "in.pcd"}));
    EXPECT_EQ(folderEntries(work / "folder.bmp"), Names{});
  }
}

TEST_F(OutputFailure, ExistingOutputIsReplacedOnlyWithForce) {
  const std::vector<uint8_t> keep = {'k', 'e', 'e', 'p'};
  writeBytes(work / "in.bmp", keep);
  const ProgramRun refused = run({"in.pcd"});
  EXPECT_EQ(refused.exitCode, 1u);
  EXPECT_EQ(
      refused.err,
      "pcd2bmp: in.pcd: in.bmp exists already (--force replaces it, -n skips it)\n"
      "0 converted, 1 failed\n");
  // The refused run must leave the old four bytes untouched, not merely report an error.
  EXPECT_EQ(readBytes(work / "in.bmp"), keep);
  EXPECT_EQ(folderEntries(work.path()), (Names{"in.bmp", "in.pcd"}));

  const ProgramRun forced = run({"--force", "in.pcd"});
  EXPECT_EQ(forced.exitCode, 0u) << forced.err;
  expectCoreBmp(work / "in.bmp", work / "in.pcd");
  EXPECT_EQ(folderEntries(work.path()), (Names{"in.bmp", "in.pcd"}));
}

}  // namespace
