// The record beside the outputs: any name a system allows survives a line of it, later lines
// win over earlier ones, and lines that cannot be read are left out rather than misread.
#include <gtest/gtest.h>

#include "MemoryFiles.h"
#include "SourceRecords.h"

namespace {

TEST(SourceRecords, EveryNameSurvivesItsLine) {
  const OutputSource source{"ab12", "PNG 16-bit base keep srgb d65 0"};
  for (const std::string name : {"IMG0001.bmp", "a\\b.bmp", "line\nend.bmp", "tab\there.bmp", "cr\r.bmp",
                                 "ends with \\", "фото.png", "\\n literally.bmp"}) {
    const std::map<std::string, OutputSource> parsed = parseRecord(recordLine(name, source));
    ASSERT_EQ(parsed.size(), 1u) << name;
    EXPECT_EQ(parsed.begin()->first, name);
    EXPECT_TRUE(parsed.begin()->second == source) << name;
  }
}

TEST(SourceRecords, LaterLinesWinAndBrokenOnesAreLeftOut) {
  const std::string text = recordLine("a.bmp", {"11", "BMP 8-bit"}) + "no tabs at all\n" + "22\tonly one tab\n" +
                           "33\tBMP 8-bit\tbad escape \\x\n" + recordLine("b.bmp", {"44", "BMP 8-bit"}) +
                           recordLine("a.bmp", {"55", "BMP 8-bit"}) + "66\tBMP 8-bit\tcut";
  const std::map<std::string, OutputSource> parsed = parseRecord(text);
  ASSERT_EQ(parsed.size(), 3u);
  EXPECT_EQ(parsed.at("a.bmp").picture, "55");
  EXPECT_EQ(parsed.at("b.bmp").picture, "44");
  EXPECT_EQ(parsed.at("cut").picture, "66");
}

// Each folder keeps its own record, read back by a later run.
TEST(SourceRecords, EachFolderHasItsOwnRecord) {
  MemoryFiles files;
  files.addFolder("one");
  files.addFolder("two");
  std::string error;
  {
    SourceRecords records(files);
    ASSERT_TRUE(records.add("one/IMG0001.bmp", {"aa", "x"}, error)) << error;
    ASSERT_TRUE(records.add("two/IMG0001.bmp", {"bb", "x"}, error)) << error;
    EXPECT_FALSE(records.add("three/IMG0001.bmp", {"cc", "x"}, error));
    EXPECT_EQ(error, "cannot record what three/IMG0001.bmp was written from in three/.pcd2bmp-sources: no such folder");
  }
  const SourceRecords later(files);
  OutputSource found;
  ASSERT_TRUE(later.find("one/IMG0001.bmp", found));
  EXPECT_EQ(found.picture, "aa");
  ASSERT_TRUE(later.find("two/IMG0001.bmp", found));
  EXPECT_EQ(found.picture, "bb");
  EXPECT_FALSE(later.find("one/IMG0002.bmp", found));
}

}  // namespace
