// The program's command line as a person uses it: usage errors, help, --info, and the
// status when the module is not beside the program.
#include "Files.h"
#include "HostTest.h"
#include "ModuleExports.h"
#include "Product.h"
#include "resource.h"

namespace {

using CommandLine = HostTest;

TEST_F(CommandLine, UsageErrorsDoNothing) {
  copySample("landscape.pcd");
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
    const ProgramRun result = run(c.args);
    EXPECT_EQ(result.exitCode, 2u) << c.reason;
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

// The module's version and filter, and the sizes the library presents, converting nothing.
TEST_F(CommandLine, Info) {
  ModuleExports module{};
  ASSERT_TRUE(productModule() && bindModuleExports(productModule(), module));
  const std::string filter = moduleString(IDS_PCD_FILTER);
  const size_t tilde = filter.find('~');
  ASSERT_NE(tilde, std::string::npos) << filter;
  const std::string identity =
      "module: " + std::string(module.get_ver()) + "\nfile types: " + filter.substr(0, tilde) +
      " (" + filter.substr(tilde + 1, filter.find('~', tilde + 1) - tilde - 1) + ")\n";
  for (const std::string& name : sampleNames()) copySample(name);

  struct Case {
    const char* resolution;
    const char* landscape;
    const char* portrait;
  };
  const Case cases[] = {{nullptr, "768 x 512", "512 x 768"},
                        {"base4", "384 x 256", "256 x 384"},
                        {"base16", "192 x 128", "128 x 192"}};
  for (const Case& c : cases) {
    const ProgramRun result =
        run({"--info", "landscape.pcd", "portrait-ccw.pcd", "portrait-cw.pcd"}, c.resolution);
    EXPECT_EQ(result.exitCode, 0u) << result.err;
    EXPECT_EQ(result.out, identity + "landscape.pcd: " + c.landscape + "\nportrait-ccw.pcd: " +
                              c.portrait + "\nportrait-cw.pcd: " + c.portrait + "\n");
    EXPECT_EQ(result.err, "");
  }
  EXPECT_EQ(folderEntries(work.path()).size(), 3u) << "nothing written";

  const ProgramRun partly = run({"--info", "gone.pcd", "landscape.pcd"});
  EXPECT_EQ(partly.exitCode, 1u);
  EXPECT_EQ(partly.out, identity + "landscape.pcd: 768 x 512\n");
  EXPECT_EQ(partly.err, openFailure("gone.pcd", missingFileReason()) + "\n1 of 2 files could not be read\n");
}

TEST_F(CommandLine, ModuleNotBesideTheProgram) {
  ASSERT_TRUE(CopyFileA(programPath().c_str(), (work / "pcd2bmp.exe").c_str(), FALSE));
  copySample("landscape.pcd");
  const ProgramRun result = runProgram(work / "pcd2bmp.exe", {"landscape.pcd"}, work.path());
  EXPECT_EQ(result.exitCode, 3u);
  EXPECT_EQ(result.err.rfind("pcd2bmp: cannot load " + work / "PX31PCD.dil" + ": ", 0), 0u)
      << result.err;
  EXPECT_EQ(folderEntries(work.path()), (std::vector<std::string>{"landscape.pcd", "pcd2bmp.exe"}));
}

}  // namespace
