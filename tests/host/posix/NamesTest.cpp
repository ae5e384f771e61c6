// Natively every name a Linux file system holds works: letter case counts, \ and : are
// parts of names, and two names of one file are one output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Jobs.h"
#include "PosixFiles.h"
#include "TempFolder.h"

namespace {

// Checks the name rules without touching any file, since both functions work from strings and the
// rules alone. The first table puts the output beside its input, the second in a given folder.
TEST(Names, OutputNamesKeepEveryCharacter) {
  const PathRules& rules = PosixFiles().pathRules();
  // Only an ending of the last path component is replaced. The dot in dir.v2 belongs to the
  // folder, so img just gains .bmp, and the leading dot of .pcd starts a name rather than an
  // ending, which gives .pcd.bmp.
  const std::pair<const char*, const char*> beside[] = {
      {"scan 1994-07-01 12:30.pcd", "scan 1994-07-01 12:30.bmp"},
      {"a\\b.pcd", "a\\b.bmp"},
      {"C:x.pcd", "C:x.bmp"},
      {"dir.v2/img", "dir.v2/img.bmp"},
      {"dir/.pcd", "dir/.pcd.bmp"},
      {"IMG0001.PCD", "IMG0001.bmp"},
  };
  for (const auto& [input, expected] : beside) EXPECT_EQ(outputNameFor(input, ".bmp", rules), expected) << input;
  // The input's own folder is dropped and one / joins the rest, except after a folder that already
  // ends in /, so / and x.pcd give /x.bmp and not //x.bmp.
  const std::tuple<const char*, const char*, const char*> inFolder[] = {
      {"/in/a\\b.pcd", "out", "out/a\\b.bmp"},
      {"x.pcd", "out\\", "out\\/x.bmp"},  // a \ ends no folder name
      {"x.pcd", "/", "/x.bmp"},
  };
  for (const auto& [input, folder, expected] : inFolder)
    EXPECT_EQ(outputNameInFolder(input, folder, ".bmp", rules), expected) << input << " in " << folder;
}

class PlanJobs : public ::testing::Test {
 protected:
  // Returns the planner's complaint, empty when the plan stands, and leaves the planned jobs in
  // the fixture. Clearing them first lets one test plan several times; the warning is dropped.
  std::string plan(const std::vector<std::string>& inputs, const OutputChoice& outputs = {}) {
    jobs.clear();
    std::string warning;
    return planJobs(std::vector<Input>(inputs.begin(), inputs.end()), outputs, files, jobs, warning);
  }

  const PosixFiles files;
  TempFolder work;
  std::vector<Job> jobs;
};

TEST_F(PlanJobs, LetterCaseMakesAnotherName) {
  ASSERT_EQ(plan({"x.pcd", "X.PCD"}), "");
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].output, "x.bmp");
  EXPECT_EQ(jobs[1].output, "X.bmp");
  EXPECT_EQ(plan({"x.pcd", "x.PCD"}), "x.bmp: more than one input would be written to it");
}

// Apart from in.pcd none of these inputs exists, so a clash must show even for outputs not yet
// written. The folder sub is made so that sub/.. leads back to the work folder.
TEST_F(PlanJobs, TwoNamesOfOneOutputClash) {
  writeText(work / "in.pcd", "x");
  ASSERT_EQ(symlink((work / "in.pcd").c_str(), (work / "link.bmp").c_str()), 0);
  ASSERT_EQ(mkdir((work / "sub").c_str(), 0777), 0);
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{work / "a.pcd", work / "sub/../a.pcd"}, "more than one input would be written to it"},
      {{work / "a.pcd", work / "./a.PCD"}, "more than one input would be written to it"},
      {{work / "in.pcd", work / "in.pcd"}, "more than one input would be written to it"},
  };
  // Only the reason is searched for, because the message also carries the temporary folder's
  // changing path.
  for (const auto& [inputs, reason] : cases)
    EXPECT_NE(plan(inputs).find(reason), std::string::npos) << inputs[1];
  EXPECT_EQ(plan({work / "in.pcd"}, {work / "link.bmp", "", {}}),
            work / "in.pcd" + ": the output would replace the input")
      << "the output is a link to the input";
}

}  // namespace
