// Folders as inputs: a disc's root, PHOTO_CD or IMAGES folder, in any letter case, stands
// for its image pacs in name order and its overview, nothing else of the disc; any other
// folder for its image pacs; one without any is an input that fails alone.
#include <gtest/gtest.h>

#include "DiscFolders.h"
#include "MemoryFiles.h"

namespace {

using Paths = std::vector<std::string>;

Paths pathsOf(const std::vector<Input>& inputs) {
  Paths paths;
  for (const Input& input : inputs) paths.push_back(input.path + (input.disc.empty() ? " (operand)" : ""));
  return paths;
}

class DiscFolders : public ::testing::TestWithParam<MemoryFiles::Rules> {
 protected:
  void SetUp() override {
    files.addFile("disc/Photo_CD/IMAGES/IMG0002.PCD");
    files.addFile("disc/Photo_CD/IMAGES/img0001.pcd");
    files.addFile("disc/Photo_CD/IMAGES/readme.txt");
    files.addFolder("disc/Photo_CD/IMAGES/IMG0003.PCD");  // a folder, not a pac
    files.addFile("disc/Photo_CD/OVERVIEW.PCD");
    files.addFile("disc/Photo_CD/INFO.PCD");
    files.addFile("disc/Photo_CD/CDI/PLAYER.PCD");
    files.addFile("scans/b.pcd");
    files.addFile("scans/A.PCD");
    files.addFile("scans/.pcd");
    files.addFolder("empty");
  }

  MemoryFiles files{GetParam()};
};

TEST_P(DiscFolders, ADiscByAnyOfItsFolders) {
  const Paths disc = {"disc/Photo_CD/IMAGES/img0001.pcd", "disc/Photo_CD/IMAGES/IMG0002.PCD",
                      "disc/Photo_CD/OVERVIEW.PCD"};
  for (const char* folder : {"disc", "disc/", "disc/Photo_CD", "disc/Photo_CD/IMAGES", "disc/Photo_CD/IMAGES//"})
    EXPECT_EQ(pathsOf(expandFolders(files, {folder})), disc) << folder;
}

TEST_P(DiscFolders, OtherFoldersFilesAndFailures) {
  EXPECT_EQ(pathsOf(expandFolders(files, {"scans", "x.pcd", "empty", "scans/b.pcd"})),
            (Paths{"scans/A.PCD", "scans/b.pcd", "x.pcd (operand)", "empty (operand)", "scans/b.pcd (operand)"}));
  const std::vector<Input> inputs = expandFolders(files, {"empty", "disc/Photo_CD/CDI"});
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0].error, "a folder that holds no image pac");
  EXPECT_EQ(inputs[1].path, "disc/Photo_CD/CDI/PLAYER.PCD") << "a folder of a disc is any folder";
  EXPECT_EQ(inputs[1].error, "");
}

// The overview comes with the disc's pacs, and its thumbnail k takes the rotation code of the
// pac numbered k + 1, read from its header.
TEST_P(DiscFolders, TheOverviewsThumbnailsTurnAsTheirPictures) {
  const std::vector<Input> inputs = expandFolders(files, {"disc"});
  ASSERT_EQ(inputs.size(), 3u);
  EXPECT_TRUE(inputs[0].discPacs.empty());
  EXPECT_EQ(inputs[2].discPacs, (Paths{"disc/Photo_CD/IMAGES/img0001.pcd", "disc/Photo_CD/IMAGES/IMG0002.PCD"}));

  // A header of an image pac whose attribute byte holds the rotation code.
  const auto pac = [](uint8_t rotation) {
    std::vector<uint8_t> bytes(4096, 0);
    std::copy_n("PCD_IPI", 7, bytes.begin() + 0x800);
    bytes[0xE02] = rotation;
    return bytes;
  };
  files.addFile("d/IMAGES/IMG0001.PCD", pac(0));
  files.addFile("d/IMAGES/IMG0003.PCD", pac(3));
  files.addFile("d/IMAGES/IMG0004.PCD", {'x'});  // not an image pac: as stored
  files.addFile("d/IMAGES/PICTURE.PCD", pac(1));  // no number
  files.addFile("d/IMAGES/IMG99999.PCD", pac(1));  // beyond what an overview counts
  EXPECT_EQ(thumbnailTurns(files, {"d/IMAGES/IMG0001.PCD", "d/IMAGES/IMG0003.PCD", "d/IMAGES/IMG0004.PCD",
                                   "d/IMAGES/PICTURE.PCD", "d/IMAGES/IMG99999.PCD", "d/IMAGES/IMG0009.PCD"}),
            (std::vector<uint8_t>{0, 0, 3}));
}

INSTANTIATE_TEST_SUITE_P(BothRules, DiscFolders,
                         ::testing::Values(MemoryFiles::Rules::Posix, MemoryFiles::Rules::Windows));

}  // namespace
