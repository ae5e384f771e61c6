/*
 * Runs makeFolders on a fresh TempFolder, once with paths that can all be made and once with a
 * plain file in the way, then lists the folder to check that exactly the expected entries exist.
 */
#include <gtest/gtest.h>

#include "Files.h"
#include "Folders.h"
#include "Win32Files.h"
#include "WindowsPlatform.h"
#include "TempFolder.h"

namespace {

using Names = std::vector<std::string>;

TEST(Folders, MakesTheFolderAndItsParents) {
  TempFolder folder;
  const std::string paths[] = {
      folder / "one",
      folder / "a\\b\\c",
      folder / "x/y/z/",  // Unix separators, and one at the end
      folder / u8"выход\\写真",
      folder / "a\\b\\c",  // made already
  };
  for (const std::string& path : paths) {
    std::string error;
    EXPECT_TRUE(makeFolders(WindowsPlatform(), path, error)) << path << ": " << error;
    EXPECT_TRUE(isFolder(path)) << path;
  }
  EXPECT_EQ(folderEntries(folder.path()), (Names{"a", "one", "x", u8"выход"}));
  EXPECT_EQ(folderEntries(folder / "x\\y"), Names{"z"});
}

TEST(Folders, AFileInTheWayFailsWithTheReason) {
  TempFolder folder;
  writeBytes(folder / "file", {1});
  for (const std::string& path : {folder / "file", folder / "file\\sub\\deeper"}) {
    std::string error;
    EXPECT_FALSE(makeFolders(WindowsPlatform(), path, error)) << path;
    // The / binds before the +, so both cases expect the message to name the blocking file itself,
    // even when the path asked for lies two levels below it.
    const std::string start = "cannot make folder " + folder / "file";
    EXPECT_EQ(error.rfind(start, 0), 0u) << error;
    const size_t reason = error.find(": ", start.size());
    EXPECT_TRUE(reason != std::string::npos && reason + 2 < error.size()) << error;
  }
  EXPECT_EQ(folderEntries(folder.path()), Names{"file"});
}

}  // namespace
