/*
 * Exercises Win32OutputFile on real files in a temporary folder. Data is written to a temporary
 * file, which takes the output's name only at commit; an object destroyed before that removes its
 * file. The calls go in the order create, write, commit, and the tests list the folder afterwards
 * so that a leftover temporary file shows up.
 */
#include <gtest/gtest.h>

#include "FileBytes.h"
#include "Win32OutputFile.h"
#include "TempFolder.h"

namespace {

using Names = std::vector<std::string>;
const std::vector<uint8_t> kData = {'n', 'e', 'w'};

class OutputFileTest : public ::testing::Test {
 protected:
  // Writes kData into a new Win32OutputFile for path and commits it.
  bool writeAndCommit(const std::string& path, bool replace, std::string& error) {
    Win32OutputFile output;
    // The chain stops at the first step that fails, so error holds that step's text; output is
    // then destroyed on return, which cleans up.
    return output.create(path, error) && output.write(kData.data(), kData.size(), error) &&
           output.commit(replace, error);
  }

  TempFolder folder;
};

TEST_F(OutputFileTest, CommitRenamesTheFinishedFile) {
  std::string error;
  ASSERT_TRUE(writeAndCommit(folder / "out.bmp", false, error)) << error;
  EXPECT_EQ(readBytes(folder / "out.bmp"), kData);
  EXPECT_EQ(folderEntries(folder.path()), Names{"out.bmp"});
}

TEST_F(OutputFileTest, RelativeOutputLandsInTheCurrentFolder) {
  char previous[MAX_PATH];
  ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, previous), 0u);
  ASSERT_TRUE(SetCurrentDirectoryA(folder.path().c_str()));
  std::string error;
  // The result is kept and asserted only after the current folder is restored. An ASSERT here
  // would return early and leave later tests running in this test's temporary folder.
  const bool committed = writeAndCommit("out.bmp", false, error);
  SetCurrentDirectoryA(previous);
  ASSERT_TRUE(committed) << error;
  EXPECT_EQ(readBytes(folder / "out.bmp"), kData);
  EXPECT_EQ(folderEntries(folder.path()), Names{"out.bmp"});
}

TEST_F(OutputFileTest, UncommittedLeavesNothing) {
  std::string error;
  {
    Win32OutputFile output;
    ASSERT_TRUE(output.create(folder / "out.bmp", error)) << error;
    ASSERT_TRUE(output.write(kData.data(), kData.size(), error)) << error;
    // The one entry is the temporary file; leaving the block destroys output without a commit.
    EXPECT_EQ(folderEntries(folder.path()).size(), 1u) << "the temporary file";
  }
  EXPECT_EQ(folderEntries(folder.path()), Names{});
}

TEST_F(OutputFileTest, ExistingOutputIsReplacedOnlyWhenAllowed) {
  const std::vector<uint8_t> old = {'o', 'l', 'd'};
  writeBytes(folder / "out.bmp", old);
  std::string error;
  EXPECT_FALSE(writeAndCommit(folder / "out.bmp", false, error));
  EXPECT_NE(error.find("out.bmp"), std::string::npos) << error;
  EXPECT_EQ(readBytes(folder / "out.bmp"), old);
  EXPECT_EQ(folderEntries(folder.path()), Names{"out.bmp"}) << "no temporary file left";

  ASSERT_TRUE(writeAndCommit(folder / "out.bmp", true, error)) << error;
  EXPECT_EQ(readBytes(folder / "out.bmp"), kData);
  EXPECT_EQ(folderEntries(folder.path()), Names{"out.bmp"});
}

TEST_F(OutputFileTest, MissingFolder) {
  Win32OutputFile output;
  std::string error;
  EXPECT_FALSE(output.create(folder / "missing\\out.bmp", error));
  // The / binds tighter than the +, so the path is joined first and then appended to the text.
  EXPECT_NE(error.find("cannot create a file in " + folder / "missing\\"), std::string::npos)
      << error;
  EXPECT_EQ(folderEntries(folder.path()), Names{});
}

}  // namespace
