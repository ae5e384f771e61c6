/*
 * Checks how output names are derived from input names and how a batch is planned. bmpNameFor
 * swaps the extension, bmpNameInFolder also moves the name into a folder, and planJobs fills one
 * job per input or returns the reason it refuses. The planning tests share a fixture with a
 * temporary folder, whose plan() empties the job list before planning.
 */
#include <gtest/gtest.h>

#include "Files.h"
#include "Jobs.h"
#include "TempFolder.h"

namespace {

TEST(Jobs, BmpNameReplacesTheExtension) {
  // Only a dot inside the last path component, and not at its start, begins an extension; a.b.pcd
  // loses just .pcd.
  const std::pair<const char*, const char*> cases[] = {
      {"a.pcd", "a.bmp"},
      {"IMG0001.PCD", "IMG0001.bmp"},
      {"dir\\img.pcd", "dir\\img.bmp"},
      {"dir/img.pcd", "dir/img.bmp"},
      {"a.b.pcd", "a.b.bmp"},
      {"dir.v2\\img", "dir.v2\\img.bmp"},  // the folder's dot is no extension
      {"noext", "noext.bmp"},
      {".pcd", ".pcd.bmp"},  // a leading dot starts the name
      {"C:pic.pcd", "C:pic.bmp"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(bmpNameFor(input), expected) << input;
}

TEST(Jobs, BmpNameInFolderKeepsOnlyTheName) {
  struct Case {
    const char* input;
    const char* folder;
    const char* expected;
  };
  const Case cases[] = {
      {"dir\\img.pcd", "out", "out\\img.bmp"},
      {"img.pcd", "out\\", "out\\img.bmp"},
      {"a/b.pcd", "o/", "o/b.bmp"},
      {"Z:\\photos\\x.pcd", "C:", "C:x.bmp"},
      // The separator added is the folder's, else the input's, else the platform's: under
      // Wine, where these tests run, /.
      {"/tmp/in/x.pcd", "/tmp/out", "/tmp/out/x.bmp"},
      {"/tmp/in/x.pcd", "out\\sub", "out\\sub\\x.bmp"},
      {"dir/x.pcd", "out", "out/x.bmp"},
      {"x.pcd", "out", "out/x.bmp"},
  };
  for (const Case& c : cases) EXPECT_EQ(bmpNameInFolder(c.input, c.folder), c.expected) << c.input;
}

class PlanJobs : public ::testing::Test {
 protected:
  std::string plan(Options options) {
    // Tests plan more than once, and jobs left from before would spoil the counts.
    jobs.clear();
    return planJobs(options, jobs);
  }

  TempFolder folder;
  std::vector<Job> jobs;
};

TEST_F(PlanJobs, OneJobPerInput) {
  Options single;
  single.inputs = {"a.pcd"};
  single.output = "x.bmp";
  ASSERT_EQ(plan(single), "");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].output, "x.bmp");

  Options batch;
  batch.inputs = {"a\\one.pcd", "b\\two.pcd"};
  batch.outputFolder = folder.path();
  ASSERT_EQ(plan(batch), "");
  ASSERT_EQ(jobs.size(), 2u);
  // The inputs' own folders a and b are dropped, so both outputs land side by side.
  EXPECT_EQ(jobs[0].output, folder / "one.bmp");
  EXPECT_EQ(jobs[1].output, folder / "two.bmp");
}

// A missing output folder is made once the batch starts; planning only names the outputs.
TEST_F(PlanJobs, MissingFolderIsNoObstacle) {
  Options options;
  options.inputs = {"a.pcd"};
  options.outputFolder = folder / "new\\deeper";
  ASSERT_EQ(plan(options), "");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].output, folder / "new\\deeper\\a.bmp");
  EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{});
}

TEST_F(PlanJobs, RefusesClashingOutputsAndFilesAsFolders) {
  // Exists as a plain file, for the case that names it as the output folder.
  writeBytes(folder / "file", {1});
  struct Case {
    std::vector<std::string> inputs;
    std::string output;
    std::string outputFolder;
    const char* reason;
  };
  const Case cases[] = {
      {{"a\\x.pcd", "b\\x.pcd"}, "", folder.path(), "more than one input would be written to it"},
      {{"x.pcd", "X.PCD"}, "", "", "X.bmp: more than one input"},  // names ignore case
      {{u8"фото.pcd", u8"ФОТО.PCD"}, "", "", u8"ФОТО.bmp: more than one input"},
      {{"x.pcd"}, "", folder / "file", "file: not a folder"},
      // Windows drops a trailing dot, so this output is the input itself.
      {{folder / "same.bmp."}, folder / "same.bmp", "", "the output would replace the input"},
  };
  for (const Case& c : cases) {
    Options options;
    options.inputs = c.inputs;
    options.output = c.output;
    options.outputFolder = c.outputFolder;
    const std::string reason = plan(options);
    // Searched for anywhere, since the reason may begin with a path in the temporary folder.
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.inputs[0] << ": " << reason;
  }
}

}  // namespace
