// Windows' own rules for names, through Win32 on real files: the names it cannot make fail
// their file alone, names that differ in letter case (in any script) or by a trailing dot
// are one name, and folders of any name are made with their parents.
#include <gtest/gtest.h>

#include "FileBytes.h"
#include "Folders.h"
#include "Jobs.h"
#include "TempFolder.h"
#include "Win32Files.h"

namespace {

using Names = std::vector<std::string>;

std::string plan(const std::vector<std::string>& inputs, const OutputChoice& outputs, std::vector<Job>& jobs) {
  jobs.clear();
  std::string warning;
  return planJobs(std::vector<Input>(inputs.begin(), inputs.end()), outputs, Win32Files(), jobs, warning);
}

// A name Windows cannot give a file fails that file alone, with the reason, rather than the
// batch or, worse, writing to another name (a colon would make a stream of "scan 12", or the
// name "30.bmp" in a folder).
TEST(Win32Files, NamesWindowsCannotMakeFailTheirFileAlone) {
  struct Case {
    const char* input;
    const char* error;  // "" for none
  };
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
  std::vector<std::string> inputs;
  for (const Case& c : cases) inputs.push_back(c.input);
  std::vector<Job> jobs;
  ASSERT_EQ(plan(inputs, {}, jobs), "");
  ASSERT_EQ(jobs.size(), std::size(cases));
  for (size_t i = 0; i < jobs.size(); ++i) EXPECT_EQ(jobs[i].error, cases[i].error) << cases[i].input;
  const Win32Files files;
  EXPECT_EQ(files.unusableName("out/x.bmp."), "a Windows file name cannot end in a dot or a space");
  EXPECT_EQ(files.unusableName("out/x.bmp "), "a Windows file name cannot end in a dot or a space");
  EXPECT_EQ(files.unusableName("a:b/c.bmp"), "") << "only the last name counts";
}

TEST(Win32Files, OneNameAsWindowsComparesThem) {
  TempFolder folder;
  std::vector<Job> jobs;
  EXPECT_EQ(plan({u8"фото.pcd", u8"ФОТО.PCD"}, {}, jobs), u8"ФОТО.bmp: more than one input would be written to it");
  // Windows drops a trailing dot, so this output is the input itself.
  EXPECT_EQ(plan({folder / "same.bmp."}, {folder / "same.bmp", "", {}}, jobs),
            folder / "same.bmp." + ": the output would replace the input");
}

TEST(Win32Files, MakesFoldersOfAnyNameAndTheirParents) {
  TempFolder folder;
  const Win32Files files;
  const std::string paths[] = {
      folder / "one",
      folder / "a\\b\\c",
      folder / "x/y/z/",  // Unix separators, and one at the end
      folder / u8"выход\\写真",
      folder / "a\\b\\c",  // made already
  };
  for (const std::string& path : paths) {
    std::string error;
    EXPECT_TRUE(makeFolders(files, path, error)) << path << ": " << error;
    EXPECT_TRUE(files.isFolder(path)) << path;
  }
  EXPECT_EQ(folderEntries(folder.path()), (Names{"a", "one", "x", u8"выход"}));
  EXPECT_EQ(folderEntries(folder / "x\\y"), Names{"z"});

  writeBytes(folder / "file", {1});
  std::string error;
  EXPECT_FALSE(makeFolders(files, folder / "file\\sub", error));
  EXPECT_EQ(error.rfind("cannot make folder " + folder / "file: ", 0), 0u) << error;
}

}  // namespace
