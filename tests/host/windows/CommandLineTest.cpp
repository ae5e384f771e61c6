// The program's command line as a person uses it: usage errors, help, --version, and the
// status when the module is not beside the program.
#include <regex>

#include "FileBytes.h"
#include "HostTest.h"
#include "ModuleExports.h"
#include "Product.h"

namespace {

using CommandLine = HostTest;

// Each case must end with status 2, its exact reason on standard error and an unchanged folder.
// The inputs include names that do not exist, such as a.pcd, because the usage error has to come
// before any input is opened.
TEST_F(CommandLine, UsageErrorsDoNothing) {
  copySample("landscape.pcd");
  // An ordinary file under a plain name, for the case that gives it to -o as the folder.
  writeBytes(work / "file", {1});
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  // An option that needs a value takes the next argument whatever it is, so in -f landscape.pcd
  // the input's name is read as the format. The limits are tried from just outside: 0 and 65 for
  // threads, 0 for rows. The two spellings of landscape.pcd differ as text but lead to one output.
  const Case cases[] = {
      {{}, "no input file"},
      {{"--bogus", "landscape.pcd"}, "unknown option --bogus"},
      {{"-j", "0", "landscape.pcd"}, "-j takes a number of threads from 1 to 64"},
      {{"--strip", "0", "landscape.pcd"}, "--strip takes a number of rows from 1 to 32767"},
      {{"-j0", "landscape.pcd"}, "-j takes a number of threads from 1 to 64"},
      {{"--jobs=65", "landscape.pcd"}, "--jobs takes a number of threads from 1 to 64"},
      {{"-f", "landscape.pcd"}, "-f takes bmp, png, tiff or jpeg"},
      {{"--force", "-n", "landscape.pcd"}, "--force and --skip-existing exclude each other"},
      {{"-o", "file", "landscape.pcd"}, "file: not a folder"},
      {{"-o", ".", "landscape.pcd", ".\\landscape.pcd"},
       ".\\landscape.bmp: more than one input would be written to it"},
      {{"landscape.pcd", "a.pcd", "b.bmp"},
       "b.bmp: an output name goes after a single input (or use -o DIR)"},
  };
  for (const Case& c : cases) {
    const ProgramRun result = run(c.args);
    EXPECT_EQ(result.exitCode, 2u) << c.reason;
    EXPECT_EQ(result.err, "pcd2bmp: " + std::string(c.reason) + "\nTry 'pcd2bmp --help'.\n");
    EXPECT_EQ(result.out, "");
    // Checked after every case, so an output left by one of them is caught at once, before the
    // next case runs.
    EXPECT_EQ(folderEntries(work.path()), (std::vector<std::string>{"file", "landscape.pcd"}));
  }
}

TEST_F(CommandLine, Help) {
  const ProgramRun result = run({"--help"});
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(result.out.rfind("usage: pcd2bmp", 0), 0u) << result.out;
  for (const char* line : {"\n  -f, --format FORMAT ", "\n  -j, --jobs N ", "\n  --force ",
                           "\n  --resolution LEVEL ", "\n  -n, --skip-existing ", "\n  --version ",
                           "-j4, --jobs=4", "130 interrupted"})
    EXPECT_NE(result.out.find(line), std::string::npos) << line;
  // The short -f belongs to --format alone; --force has no short form.
  EXPECT_EQ(result.out.find("-f, --force"), std::string::npos);
  EXPECT_EQ(result.out.find('\r'), std::string::npos) << "LF line ends";
  EXPECT_EQ(result.err, "");
}

TEST_F(CommandLine, Version) {
  ModuleExports module{};
  // The test loads the module's functions into its own process to learn the version the program
  // should report, so no version number has to be kept up to date here.
  ASSERT_TRUE(productModule() && bindModuleExports(productModule(), module));
  const ProgramRun result = run({"--version"});
  EXPECT_EQ(result.exitCode, 0u);
  const std::regex program("pcd2bmp [0-9]+(\\.[0-9]+)+\n");
  std::smatch first;
  // match_continuous ties the match to the very start of the output. What remains after the
  // program's own line must then be exactly the module line, with nothing before, between or after
  // them.
  ASSERT_TRUE(std::regex_search(result.out, first, program, std::regex_constants::match_continuous))
      << result.out;
  EXPECT_EQ(first.suffix().str(), "module: " + std::string(module.get_ver()) + "\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(CommandLine, ModuleNotBesideTheProgram) {
  // The program is copied alone into the work folder and that copy is started through runProgram,
  // so the folder it runs from has no module in it.
  ASSERT_TRUE(CopyFileA(programPath().c_str(), (work / "pcd2bmp.exe").c_str(), FALSE));
  copySample("landscape.pcd");
  const ProgramRun result = runProgram(work / "pcd2bmp.exe", {"landscape.pcd"}, work.path());
  EXPECT_EQ(result.exitCode, 3u);
  // The message gives the full path in the program's own folder, followed by a reason that is not
  // compared.
  EXPECT_EQ(result.err.rfind("pcd2bmp: cannot load " + work / "PX31PCD.dil" + ": ", 0), 0u)
      << result.err;
  // A failed load leaves no output behind, only the copied program and the sample.
  EXPECT_EQ(folderEntries(work.path()), (std::vector<std::string>{"landscape.pcd", "pcd2bmp.exe"}));

  // Here the failure is only partial: the program's own version still goes to standard output, the
  // module line is missing, and the status is 3 as for a conversion.
  const ProgramRun version = runProgram(work / "pcd2bmp.exe", {"--version"}, work.path());
  EXPECT_EQ(version.exitCode, 3u);
  EXPECT_EQ(version.out.rfind("pcd2bmp ", 0), 0u) << "its own version still: " << version.out;
  EXPECT_EQ(version.out.find("module"), std::string::npos) << version.out;
  EXPECT_EQ(version.err.rfind("pcd2bmp: cannot load ", 0), 0u) << version.err;
}

}  // namespace
