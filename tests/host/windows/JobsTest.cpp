/*
 * Checks how command-line inputs become conversion jobs, without converting anything. The naming
 * functions are called directly with the Win32 path rules, while the PlanJobs tests fill an
 * Options, run planJobs and look at the jobs it leaves. Two kinds of failure are kept apart: a
 * non-empty returned reason refuses the whole batch, and a job's error fails that one file. The
 * tests name inputs they never create, so planning has to succeed on the names alone.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Files.h"
#include "Jobs.h"
#include "Win32Files.h"
#include "WindowsPlatform.h"
#include "TempFolder.h"

namespace {

// Only the part from the last dot of the last name goes, so a.b.pcd keeps its first dot and
// becomes a.b.bmp. Either slash ends the folder part, and the slashes of the input come back
// unchanged.
TEST(Jobs, OutputNameReplacesTheExtension) {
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
  for (const auto& [input, expected] : cases) EXPECT_EQ(outputNameFor(input, ".bmp", win32PathRules()), expected) << input;
  EXPECT_EQ(outputNameFor("dir\\img.pcd", ".png", win32PathRules()), "dir\\img.png");
}

// A separator is added only where the folder does not already end in one: "out\\" and img.pcd give
// out\img.bmp, not two backslashes. A bare drive gets none either, because C:\x.bmp would name the
// drive's root while C:x.bmp names its current folder.
TEST(Jobs, OutputNameInFolderKeepsOnlyTheName) {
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
  for (const Case& c : cases)
    EXPECT_EQ(outputNameInFolder(c.input, c.folder, ".bmp", win32PathRules()), c.expected) << c.input;
  EXPECT_EQ(outputNameInFolder("dir\\img.pcd", "out", ".tif", win32PathRules()), "out\\img.tif");
}

// Shares one platform, a temporary folder and the jobs of the latest plan between the planning
// tests.
class PlanJobs : public ::testing::Test {
 protected:
  // Returns planJobs' reason, empty when the batch is accepted. The jobs are cleared first so that
  // a test can plan several times and count only the latest result; the disc folders are dropped,
  // as no test here looks at them.
  std::string plan(Options options) {
    jobs.clear();
    std::vector<std::string> discFolders;
    return planJobs(options, platform, {}, jobs, discFolders);
  }

  const WindowsPlatform platform;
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

  // The inputs lie in different folders, yet both outputs land side by side in the output folder,
  // in the order of the inputs.
  Options batch;
  batch.inputs = {"a\\one.pcd", "b\\two.pcd"};
  batch.outputFolder = folder.path();
  ASSERT_EQ(plan(batch), "");
  ASSERT_EQ(jobs.size(), 2u);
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
  // A plain file, used below where an output folder is asked for.
  writeBytes(folder / "file", {1});
  struct Case {
    std::vector<std::string> inputs;
    std::string output;
    std::string outputFolder;
    const char* reason;
  };
  // For a clash the message names the output of the later input: x.pcd followed by X.PCD is
  // reported as X.bmp. The Cyrillic pair shows that ignoring case is not limited to ASCII letters.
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
    // Only part of the message is compared, since the full text can carry the temporary folder's
    // path.
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.inputs[0] << ": " << reason;
  }
}

// A name Windows cannot give a file fails that file alone, with the reason, rather than the
// batch or, worse, writing to another name (a colon would make a stream of "scan 12", or the
// name "30.bmp" in a folder).
TEST_F(PlanJobs, NamesWindowsCannotMakeFailTheirFileAlone) {
  struct Case {
    const char* input;
    const char* error;  // "" for none
  };
  // A device name counts in either case and whatever follows its first dot, so com1.x.pcd is
  // refused for its com1. The whole part before the dot must match: con2 and console merely begin
  // like CON, and COM0 is not among the kept names.
  const Case cases[] = {
      {"scan 1994-07-01 12:30.pcd", "scan 1994-07-01 12:30.bmp: ':' cannot be part of a Windows file name"},
      {"CON.pcd", "CON.bmp: a name Windows keeps for a device"},
      {"nul.pcd", "nul.bmp: a name Windows keeps for a device"},
      {"com1.x.pcd", "com1.x.bmp: a name Windows keeps for a device"},
      {"what?.pcd", "what?.bmp: '?' cannot be part of a Windows file name"},
      {"con2.pcd", ""},
      {"COM0.pcd", ""},
      {"console.pcd", ""},
      {"C:photo.pcd", ""},  // a drive, then the name
  };
  // All the names go into a single plan, which shows that the unusable ones neither stop the batch
  // nor lose the others their jobs.
  Options options;
  for (const Case& c : cases) options.inputs.push_back(c.input);
  ASSERT_EQ(plan(options), "");
  // The loop below pairs jobs[i] with cases[i], so it needs one job for each input, in input
  // order; a longer list would read past the end of cases.
  ASSERT_EQ(jobs.size(), std::size(cases));
  for (size_t i = 0; i < jobs.size(); ++i) EXPECT_EQ(jobs[i].error, cases[i].error) << cases[i].input;
  // Called directly, because the outputs planned above all end in .bmp and cannot reach the rule
  // about a trailing dot or space.
  EXPECT_EQ(unusableWindowsName("out/x.bmp."), "a Windows file name cannot end in a dot or a space");
  EXPECT_EQ(unusableWindowsName("out/x.bmp "), "a Windows file name cannot end in a dot or a space");
  EXPECT_EQ(unusableWindowsName("a:b/c.bmp"), "") << "only the last name counts";
}

// -f decides the format; without it an output name's extension does, else BMP. Names that
// pcd2bmp makes get the format's extension.
TEST_F(PlanJobs, FormatFromTheOptionOrTheName) {
  struct Case {
    // No value stands for a command line without -f.
    std::optional<OutputFormat> format;
    std::string output;
    std::string outputFolder;
    OutputFormat expected;
    std::string expectedOutput;
  };
  // The last case sets the option against the name: the option decides the format, but a name the
  // user gave is kept as it is, so x.png receives a BMP.
  const Case cases[] = {
      {std::nullopt, "", "", OutputFormat::Bmp, "a.bmp"},
      {OutputFormat::Png, "", "", OutputFormat::Png, "a.png"},
      {OutputFormat::Tiff, "", folder.path(), OutputFormat::Tiff, folder / "a.tif"},
      {std::nullopt, "x.PNG", "", OutputFormat::Png, "x.PNG"},
      {std::nullopt, "x.tiff", "", OutputFormat::Tiff, "x.tiff"},
      {std::nullopt, "x.tif", "", OutputFormat::Tiff, "x.tif"},
      {OutputFormat::Bmp, "x.png", "", OutputFormat::Bmp, "x.png"},
  };
  for (const Case& c : cases) {
    Options options;
    options.inputs = {"a.pcd"};
    options.format = c.format;
    options.output = c.output;
    options.outputFolder = c.outputFolder;
    ASSERT_EQ(plan(options), "") << c.expectedOutput;
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].format, c.expected) << c.expectedOutput;
    EXPECT_EQ(jobs[0].output, c.expectedOutput);
  }
}

TEST(OutputFormats, NamesAndExtensions) {
  struct Case {
    // parseFormat and formatOfName share a signature, so one table can drive both.
    bool (*parse)(const std::string&, OutputFormat&);
    const char* text;
    std::optional<OutputFormat> expected;  // none: refused, the format left alone
  };
  // parseFormat accepts a format's name and not its extensions, so "tif" and "jpg" are refused
  // there while formatOfName takes a.tif and a.jpg. For file names only the last extension counts,
  // which is why a.png.pcd has no format, and .png is a name without an extension.
  const Case cases[] = {
      {parseFormat, "bmp", OutputFormat::Bmp},      {parseFormat, "PNG", OutputFormat::Png},
      {parseFormat, "Tiff", OutputFormat::Tiff},    {parseFormat, "", std::nullopt},
      {parseFormat, "tif", std::nullopt},           {parseFormat, "gif", std::nullopt},
      {parseFormat, "bmp ", std::nullopt},          {formatOfName, "a.bmp", OutputFormat::Bmp},
      {formatOfName, "a.PNG", OutputFormat::Png},   {formatOfName, "d\\a.tif", OutputFormat::Tiff},
      {formatOfName, "a.TIFF", OutputFormat::Tiff}, {formatOfName, "a.pcd", std::nullopt},
      {formatOfName, ".png", std::nullopt},         {formatOfName, "png", std::nullopt},
      {formatOfName, "a.png.pcd", std::nullopt},    {formatOfName, "a.tiff2", std::nullopt},
      {parseFormat, "JPEG", OutputFormat::Jpeg},    {parseFormat, "jpg", std::nullopt},
      {formatOfName, "a.jpg", OutputFormat::Jpeg},  {formatOfName, "a.JPEG", OutputFormat::Jpeg},
  };
  for (const Case& c : cases) {
    // A refused text must leave this starting value in place. As a parsed "bmp" ends with the same
    // value, the returned bool is checked as well.
    OutputFormat format = OutputFormat::Bmp;
    EXPECT_EQ(c.parse(c.text, format), c.expected.has_value()) << c.text;
    EXPECT_EQ(format, c.expected.value_or(OutputFormat::Bmp)) << c.text;
  }
}

}  // namespace
