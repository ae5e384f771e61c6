// Output folders made with their parents, by either program's path rules.
#include <gtest/gtest.h>

#include "Folders.h"
#include "MemoryFiles.h"

namespace {

TEST(Folders, MakesTheFolderAndItsParents) {
  MemoryFiles files(MemoryFiles::Rules::Windows);
  files.addFolder("C:\\");  // a drive
  // Covers both separators, a trailing one and a path below a drive. "a\\b\\c" comes twice: a
  // folder that exists already is a success.
  for (const char* path : {"one", "a\\b\\c", "x/y/z/", "a\\b\\c", "C:\\photos\\out"}) {
    std::string error;
    EXPECT_TRUE(makeFolders(files, path, error)) << path << ": " << error;
    EXPECT_TRUE(files.isFolder(path)) << path;
  }
  EXPECT_TRUE(files.isFolder("x/y"));
  EXPECT_TRUE(files.isFolder("C:\\photos"));
}

TEST(Folders, AFileInTheWayFailsWithTheReason) {
  MemoryFiles files;
  files.addFile("file");
  // The reason names the part of the path that is in the way, so both paths give the same message.
  for (const char* path : {"file", "file/sub/deeper"}) {
    std::string error;
    EXPECT_FALSE(makeFolders(files, path, error)) << path;
    EXPECT_EQ(error, "cannot make folder file: a file has that name") << path;
  }
  // No root was added to these files, and one cannot be made like a folder.
  std::string error;
  EXPECT_FALSE(makeFolders(files, "/", error));
  EXPECT_EQ(error, "cannot make folder /: no such drive or root");
}

}  // namespace
