// Which file each input goes to, by both programs' path rules: names made from the inputs'
// (with the folder's separator), the format from -f or the output's name, and the plans
// refused as a whole or failing one file alone.
#include <gtest/gtest.h>

#include <optional>

#include "Jobs.h"
#include "MemoryFiles.h"

namespace {

const PathRules& windowsRules() {
  static const MemoryFiles files(MemoryFiles::Rules::Windows);
  return files.pathRules();
}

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
  for (const auto& [input, expected] : cases)
    EXPECT_EQ(outputNameFor(input, ".bmp", windowsRules()), expected) << input;
  EXPECT_EQ(outputNameFor("dir\\img.pcd", ".png", windowsRules()), "dir\\img.png");
}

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
      // The separator added is the folder's, else the input's, else the rules' own: /, as
      // under Wine.
      {"/tmp/in/x.pcd", "/tmp/out", "/tmp/out/x.bmp"},
      {"/tmp/in/x.pcd", "out\\sub", "out\\sub\\x.bmp"},
      {"dir/x.pcd", "out", "out/x.bmp"},
      {"x.pcd", "out", "out/x.bmp"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outputNameInFolder(c.input, c.folder, ".bmp", windowsRules()), c.expected) << c.input;
  EXPECT_EQ(outputNameInFolder("dir\\img.pcd", "out", ".tif", windowsRules()), "out\\img.tif");
}

class PlanJobs : public ::testing::Test {
 protected:
  std::string plan(const std::vector<Input>& inputs, const OutputChoice& outputs = {}) {
    jobs.clear();
    warning.clear();
    return planJobs(inputs, outputs, files, jobs, warning);
  }

  MemoryFiles files{MemoryFiles::Rules::Windows};
  std::vector<Job> jobs;
  std::string warning;
};

TEST_F(PlanJobs, OneJobPerInput) {
  ASSERT_EQ(plan({{"a.pcd"}}, {"x.bmp", "", {}}), "");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].output, "x.bmp");

  ASSERT_EQ(plan({{"a\\one.pcd"}, {"b\\two.pcd"}, {"disc\\IMAGES\\IMG0001.PCD", "disc"}}), "");
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(jobs[0].output, "a\\one.bmp") << "beside the input";
  EXPECT_EQ(jobs[1].output, "b\\two.bmp");
  EXPECT_EQ(jobs[2].output, "IMG0001.bmp") << "a folder's file: in the current folder";

  // A missing output folder is made once the batch starts; planning only names the outputs.
  ASSERT_EQ(plan({{"a\\one.pcd"}, {"disc\\IMAGES\\IMG0001.PCD", "disc"}}, {"", "new\\deeper", {}}), "");
  EXPECT_EQ(jobs[0].output, "new\\deeper\\one.bmp");
  EXPECT_EQ(jobs[1].output, "new\\deeper\\IMG0001.bmp");
  EXPECT_FALSE(files.exists("new"));
}

TEST_F(PlanJobs, RefusesClashingOutputsAndFilesAsFolders) {
  files.addFile("file");
  files.addFile("same.bmp");
  struct Case {
    std::vector<Input> inputs;
    OutputChoice outputs;
    const char* reason;
  };
  const Case cases[] = {
      {{{"a\\x.pcd"}, {"b\\x.pcd"}}, {"", "out", {}}, "out\\x.bmp: more than one input would be written to it"},
      {{{"x.pcd"}, {"X.PCD"}}, {}, "X.bmp: more than one input"},  // names ignore case here
      {{{u8"фото.pcd"}, {u8"фото.PCD"}}, {}, u8"фото.bmp: more than one input"},
      {{{"x.pcd"}}, {"", "file", {}}, "file: not a folder"},
      {{{"same.bmp"}}, {"SAME.BMP", "", {}}, "same.bmp: the output would replace the input"},
  };
  for (const Case& c : cases) EXPECT_EQ(plan(c.inputs, c.outputs).find(c.reason), 0u) << c.reason;
}

// A disc's or a folder's files whose outputs would share a name: each gets one of its own,
// the overview keeping its name, the later ones numbered past every name already wanted, and
// each names the input it clashes with. The inputs given as themselves still clash (above).
TEST_F(PlanJobs, ClashingFilesOfADiscGetNamesOfTheirOwn) {
  struct Case {
    const char* what;
    std::vector<Input> inputs;
    OutputChoice outputs;
    std::vector<std::pair<std::string, std::string>> outputsAndClashes;
  };
  Input overview{"disc\\PHOTO_CD\\OVERVIEW.PCD", "disc"};
  overview.discPacs = {"disc\\PHOTO_CD\\IMAGES\\IMG0001.PCD", "disc\\PHOTO_CD\\IMAGES\\OVERVIEW.PCD"};
  const Case cases[] = {
      {"the same name twice on a disc",
       {{"d.iso/PHOTO_CD/IMAGES/IMG0001.PCD", "d"}, {"d.iso/PHOTO_CD/IMAGES/IMG0001.PCD (2)", "d"}},
       {"", "out", {}},
       {{"out/IMG0001.bmp", ""}, {"out/IMG0001-2.bmp", "d.iso/PHOTO_CD/IMAGES/IMG0001.PCD"}}},
      {"names equal in another letter case",
       {{"disc\\IMAGES\\IMG0001.PCD", "disc"}, {"disc\\IMAGES\\img0001.pcd", "disc"}},
       {},
       {{"IMG0001.bmp", ""}, {"img0001-2.bmp", "disc\\IMAGES\\IMG0001.PCD"}}},
      {"IMAGES/OVERVIEW.PCD beside the overview",
       {{"disc\\PHOTO_CD\\IMAGES\\IMG0001.PCD", "disc"}, {"disc\\PHOTO_CD\\IMAGES\\OVERVIEW.PCD", "disc"}, overview},
       {"", "out", {}},
       {{"out\\IMG0001.bmp", ""}, {"out\\OVERVIEW-2.bmp", overview.path}, {"out\\OVERVIEW.bmp", ""}}},
      {"a number that another file wants already",
       {{"f\\a.pcd", "f"}, {"f\\A.PCD", "f"}, {"f\\a-2.pcd", "f"}},
       {},
       {{"a.bmp", ""}, {"A-3.bmp", "f\\a.pcd"}, {"a-2.bmp", ""}}},
      {"a disc's file and a file given as itself",
       {{"x\\IMG0001.PCD"}, {"disc\\IMAGES\\IMG0001.PCD", "disc"}},
       {"", "out", {}},
       {{"out\\IMG0001.bmp", ""}, {"out\\IMG0001-2.bmp", "x\\IMG0001.PCD"}}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(plan(c.inputs, c.outputs), "") << c.what;
    ASSERT_EQ(jobs.size(), c.outputsAndClashes.size()) << c.what;
    for (size_t i = 0; i < jobs.size(); ++i) {
      EXPECT_EQ(jobs[i].output, c.outputsAndClashes[i].first) << c.what << ", job " << i;
      EXPECT_EQ(jobs[i].clashesWith, c.outputsAndClashes[i].second) << c.what << ", job " << i;
      EXPECT_EQ(jobs[i].error, "") << c.what << ", job " << i;
    }
  }
  // One output named: every clash is the command line's.
  EXPECT_EQ(plan({{"disc\\IMAGES\\IMG0001.PCD", "disc"}, {"disc\\IMAGES\\IMG0002.PCD", "disc"}}, {"out.png", "", {}}),
            "out.png: more than one input would be written to it");
}

// A name the system cannot give a file, and an input that stands for nothing, fail that
// job alone, with the reason.
TEST_F(PlanJobs, FailuresOfOneJobAlone) {
  ASSERT_EQ(plan({{"a.pcd"}, {"what*.pcd"}, {"empty", {}, "a folder that holds no image pac"}, {"b.pcd"}}), "");
  ASSERT_EQ(jobs.size(), 4u);
  EXPECT_EQ(jobs[0].error, "");
  EXPECT_EQ(jobs[1].error, "what*.bmp: '*' cannot be part of a name here");
  EXPECT_EQ(jobs[2].error, "a folder that holds no image pac");
  EXPECT_EQ(jobs[2].output, "") << "no output to name";
  EXPECT_EQ(jobs[3].output, "b.bmp");
}

// -f decides the format, and an output name whose extension says another one is warned of;
// without -f the extension decides, a name without one is BMP, and an extension that names
// no format is refused.
TEST_F(PlanJobs, FormatFromTheOptionOrTheName) {
  struct Case {
    std::optional<OutputFormat> format;
    std::string output;
    std::string folder;
    OutputFormat expected;
    std::string expectedOutput;
    std::string warning;
  };
  const Case cases[] = {
      {std::nullopt, "", "", OutputFormat::Bmp, "a.bmp", ""},
      {OutputFormat::Png, "", "", OutputFormat::Png, "a.png", ""},
      {OutputFormat::Tiff, "", "out", OutputFormat::Tiff, "out/a.tif", ""},
      {std::nullopt, "x.PNG", "", OutputFormat::Png, "x.PNG", ""},
      {std::nullopt, "x.tiff", "", OutputFormat::Tiff, "x.tiff", ""},
      {std::nullopt, "x.jpeg", "", OutputFormat::Jpeg, "x.jpeg", ""},
      {std::nullopt, "picture", "", OutputFormat::Bmp, "picture", ""},
      {std::nullopt, "dir.v2\\picture", "", OutputFormat::Bmp, "dir.v2\\picture", ""},
      {OutputFormat::Bmp, "x.webp", "", OutputFormat::Bmp, "x.webp", ""},
      {OutputFormat::Png, "y.jpg", "", OutputFormat::Png, "y.jpg", "y.jpg: the name says JPEG, but -f writes PNG"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(plan({{"a.pcd"}}, {c.output, c.folder, c.format}), "") << c.expectedOutput;
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].format, c.expected) << c.expectedOutput;
    EXPECT_EQ(jobs[0].output, c.expectedOutput);
    EXPECT_EQ(warning, c.warning);
  }
  EXPECT_EQ(plan({{"a.pcd"}}, {"out.webp", "", {}}),
            "out.webp: .webp names no format pcd2bmp writes (.bmp, .png, .tif, .tiff, .jpg, .jpeg); "
            "-f FORMAT writes one under any name");
  EXPECT_TRUE(jobs.empty());
}

// Several discs, folders or images, each into a subfolder named after it; one disc, or the
// files of no disc, into the folder itself.
TEST_F(PlanJobs, SeveralDiscsGoIntoSubfoldersOfTheirNames) {
  const std::vector<Input> inputs = {{"a.cue/PHOTO_CD/IMAGES/IMG0001.PCD", "a"},
                                     {"a.cue/PHOTO_CD/OVERVIEW.PCD", "a"},
                                     {"media/b/PHOTO_CD/IMAGES/IMG0001.PCD", "b"},
                                     {"loose.pcd"}};
  for (const char* folder : {"out", ""}) {
    ASSERT_EQ(plan(inputs, {"", folder, {}}), "");
    const std::string in = *folder ? std::string(folder) + "/" : "";
    ASSERT_EQ(jobs.size(), 4u);
    EXPECT_EQ(jobs[0].output, in + "a/IMG0001.bmp");
    EXPECT_EQ(jobs[1].output, in + "a/OVERVIEW.bmp");
    EXPECT_EQ(jobs[2].output, in + "b/IMG0001.bmp");
    EXPECT_EQ(jobs[3].output, *folder ? "out/loose.bmp" : "loose.bmp");
    // Each disc's folder is made by its jobs, as they start.
    const std::vector<std::string> made = {jobs[0].folder, jobs[1].folder, jobs[2].folder, jobs[3].folder};
    EXPECT_EQ(made, (std::vector<std::string>{in + "a", in + "a", in + "b", ""}));
  }
  ASSERT_EQ(plan({inputs[0], inputs[1]}, {"", "out", {}}), "");
  EXPECT_EQ(jobs[0].folder, "");
  EXPECT_EQ(jobs[0].output, "out/IMG0001.bmp");
}

TEST_F(PlanJobs, TheSecondOperandNamesTheOutputUnlessItIsAnInput) {
  files.addFile("a.pcd");
  files.addFolder("disc");
  struct Case {
    std::vector<std::string> operands;
    std::string output;  // taken off the operands
  };
  const Case cases[] = {
      {{"a.pcd", "picture"}, "picture"}, {{"a.pcd", "b.PCD"}, ""}, {{"a.pcd", "disc"}, ""},
      {{"a.pcd", "x", "y"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> operands = c.operands;
    OutputChoice outputs;
    takeOutputOperand(operands, outputs, files);
    EXPECT_EQ(outputs.name, c.output) << c.operands[1];
    EXPECT_EQ(operands.size(), c.operands.size() - (c.output.empty() ? 0 : 1));
  }
  std::vector<uint8_t> pac(0x1000, 0);
  std::copy_n("PCD_IPI", 7, pac.begin() + 0x800);
  files.addFile("scan", pac);
  std::vector<std::string> operands{"a.pcd", "scan"};
  OutputChoice outputs;
  takeOutputOperand(operands, outputs, files);
  EXPECT_EQ(outputs.name, "") << "an image pac without .pcd is an input";
}

TEST(OutputFormats, NamesAndExtensions) {
  struct Case {
    bool (*parse)(const std::string&, OutputFormat&);
    const char* text;
    std::optional<OutputFormat> expected;  // none: refused, the format left alone
  };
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
    OutputFormat format = OutputFormat::Bmp;
    EXPECT_EQ(c.parse(c.text, format), c.expected.has_value()) << c.text;
    EXPECT_EQ(format, c.expected.value_or(OutputFormat::Bmp)) << c.text;
  }
}

}  // namespace
