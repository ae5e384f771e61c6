// The native output file, both kinds of temporary: the unnamed one (O_TMPFILE) and the named
// one that file systems without unnamed files get.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PosixOutputFile.h"
#include "TempFolder.h"

namespace {

using Kind = PosixOutputFile::Temporary;
// Differs from the "old" that a test writes first, so reading the file back tells whether it was
// replaced.
const std::string kData = "new";

class OutputFileTest : public ::testing::TestWithParam<Kind> {
 protected:
  // The chain stops at the first step that fails and leaves that step's message in error. The
  // output object ends with this function, so callers list the folder after its cleanup.
  bool writeAndCommit(const std::string& path, bool replace, std::string& error) {
    PosixOutputFile output(GetParam());
    return output.create(path, error) && output.write(kData.data(), kData.size(), error) &&
           output.commit(replace, error);
  }

  TempFolder folder;
};

TEST_P(OutputFileTest, CommitGivesTheFinishedFileItsName) {
  std::string error;
  ASSERT_TRUE(writeAndCommit(folder / "out.bmp", false, error)) << error;
  EXPECT_EQ(readText(folder / "out.bmp"), kData);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.bmp"});
}

// The room set aside is no part of the file: a hint larger than what is written leaves the
// file as written.
TEST_P(OutputFileTest, ExpectedBytesAreOnlyAHint) {
  PosixOutputFile output(GetParam());
  std::string error;
  ASSERT_TRUE(output.create(folder / "out.bmp", error)) << error;
  // Sets aside 1 MiB for a file of three bytes.
  output.expectBytes(1 << 20);
  ASSERT_TRUE(output.write(kData.data(), kData.size(), error) && output.commit(false, error)) << error;
  EXPECT_EQ(readText(folder / "out.bmp"), kData);
}

// The inner block ends the object's life without a commit; its destructor has to remove the named
// temporary before the folder is listed again.
TEST_P(OutputFileTest, UncommittedLeavesNothing) {
  {
    PosixOutputFile output(GetParam());
    std::string error;
    ASSERT_TRUE(output.create(folder / "out.bmp", error)) << error;
    ASSERT_TRUE(output.write(kData.data(), kData.size(), error)) << error;
    EXPECT_EQ(folder.entries().size(), GetParam() == Kind::Named ? 1u : 0u)
        << "only the named temporary shows in the folder";
  }
  EXPECT_EQ(folder.entries(), std::vector<std::string>{});
}

TEST_P(OutputFileTest, ExistingOutputIsReplacedOnlyWhenAllowed) {
  writeText(folder / "out.bmp", "old");
  std::string error;
  EXPECT_FALSE(writeAndCommit(folder / "out.bmp", false, error));
  // The / joins the path before + builds the message, as it binds tighter.
  EXPECT_NE(error.find("cannot write " + folder / "out.bmp" + ": File exists"), std::string::npos) << error;
  EXPECT_EQ(readText(folder / "out.bmp"), "old");
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.bmp"}) << "no temporary left";

  ASSERT_TRUE(writeAndCommit(folder / "out.bmp", true, error)) << error;
  EXPECT_EQ(readText(folder / "out.bmp"), kData);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.bmp"});
}

TEST_P(OutputFileTest, MissingFolderIsTheCreatesError) {
  PosixOutputFile output(GetParam());
  std::string error;
  // The temporary is made in the output's own folder, so a missing folder shows here, before
  // anything is written.
  EXPECT_FALSE(output.create(folder / "missing/out.bmp", error));
  EXPECT_EQ(error, "cannot create a file in " + folder / "missing" + ": No such file or directory");
}

// A second Ctrl-C or a SIGTERM ends the process at once: a named temporary goes first.
TEST_P(OutputFileTest, AnEndAtOnceLeavesNoTemporary) {
  PosixOutputFile output(GetParam());
  std::string error;
  ASSERT_TRUE(output.create(folder / "out.bmp", error)) << error;
  // The child gets a copy of the memory, with it what is known of the open temporary, so it can
  // end while the test itself goes on.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // This must not return, or the child would run the rest of the test as well. 130 is 128 plus 2,
  // the number of SIGINT.
  if (child == 0) endProcessLeavingNoTemporary(130);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130);
  // The parent's object is still alive, so a named temporary that is gone by now was removed by
  // the child, not by the parent's destructor.
  std::vector<std::string> left = folder.entries();
  EXPECT_EQ(left, std::vector<std::string>{}) << "the child ended leaving " << left.size() << " files";
}

// Runs each test once for each kind; the lambda puts Unnamed or Named in the test's name in place
// of a bare index.
INSTANTIATE_TEST_SUITE_P(BothKinds, OutputFileTest, ::testing::Values(Kind::Unnamed, Kind::Named),
                         [](const auto& info) { return info.param == Kind::Unnamed ? "Unnamed" : "Named"; });

}  // namespace
