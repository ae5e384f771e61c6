// The program's command line as a person uses it: usage errors, help, and the status when
// the module is not beside the program.
#include "Files.h"
#include "HostTest.h"
#include "Product.h"

namespace {

using CommandLine = HostTest;

TEST_F(CommandLine, UsageErrorsDoNothing) {
  copySample("landscape.pcd");
  // A plain file for the -o file case, which must be refused although the name exists.
  writeBytes(work / "file", {1});
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  const Case cases[] = {
      {{}, "no input file"},
      {{"--bogus", "landscape.pcd"}, "unknown option --bogus"},
      {{"-j", "0", "landscape.pcd"}, "-j takes a number of threads from 1 to 64"},
      {{"--strip", "0", "landscape.pcd"}, "--strip takes a number of rows from 1 to 32767"},
      {{"-o", "missing", "landscape.pcd"}, "missing: no such folder"},
      {{"-o", "file", "landscape.pcd"}, "file: no such folder"},
      {{"-o", ".", "landscape.pcd", ".\\landscape.pcd"},
       ".\\landscape.bmp: more than one input would be written to it"},
      {{"landscape.pcd", "a.pcd", "b.bmp"},
       "b.bmp: an output name goes after a single input (or use -o DIR)"},
  };
  for (const Case& c : cases) {
    // The cases share one folder, so a run that wrote anything would also spoil the listing
    // checked for those after it.
    const ProgramRun result = run(c.args);
    EXPECT_EQ(result.exitCode, 2u) << c.reason;
    // The whole text is compared, so the reason must be the only complaint, followed by the hint.
    EXPECT_EQ(result.err, "pcd2bmp: " + std::string(c.reason) + "\nTry 'pcd2bmp --help'.\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(folderEntries(work.path()), (std::vector<std::string>{"file", "landscape.pcd"}));
  }
}

TEST_F(CommandLine, Help) {
  const ProgramRun result = run({"--help"});
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(result.out.rfind("usage: pcd2bmp", 0), 0u) << result.out;
  EXPECT_NE(result.out.find("Exit status: 0 all converted"), std::string::npos);
  EXPECT_EQ(result.err, "");
}

TEST_F(CommandLine, ModuleNotBesideTheProgram) {
  // The program is copied without its module and started from there, since it looks for the module
  // beside itself.
  ASSERT_TRUE(CopyFileA(programPath().c_str(), (work / "pcd2bmp.exe").c_str(), FALSE));
  copySample("landscape.pcd");
  const ProgramRun result = runProgram(work / "pcd2bmp.exe", {"landscape.pcd"}, work.path());
  // Status 3 sets a module that cannot load apart from a usage error, 2, and a failed input, 1.
  EXPECT_EQ(result.exitCode, 3u);
  // rfind with position 0 tests for a prefix; what follows the last colon is left open.
  EXPECT_EQ(result.err.rfind("pcd2bmp: cannot load " + work / "PX31PCD.dil" + ": ", 0), 0u)
      << result.err;
  EXPECT_EQ(folderEntries(work.path()), (std::vector<std::string>{"landscape.pcd", "pcd2bmp.exe"}));
}

}  // namespace
