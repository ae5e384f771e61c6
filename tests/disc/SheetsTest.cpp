// CUE and CloneCD sheets that cannot be read: the error names the line or the missing file.
#include <gtest/gtest.h>

#include "CueSheet.h"
#include "disc/DiscImage.h"
#include "MemoryFiles.h"

namespace {

std::vector<uint8_t> text(const std::string& s) { return {s.begin(), s.end()}; }

struct SheetCase {
  const char* sheet;
  const char* error;
};

TEST(Sheets, ALineThatCannotBeReadIsNamedByItsNumber) {
  const SheetCase cases[] = {
      {"FILE \"a.bin\" BINARY\n  TRACK 01 MODE9/2352\n", "line 2: a TRACK line that is not TRACK nn MODE"},
      {"FILE \"a.bin\" BINARY\r\n  TRACK 01 MODE2/2352\r\n    INDEX 01 00:61:00\r\n",
       "line 3: an INDEX line that is not INDEX nn mm:ss:ff"},
      {"FILE \"a.bin BINARY\n", "line 1: a quote that does not close"},
      {"REM x\nFILE \"a.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n  BOGUS 1\n",
       "line 5: an unknown command BOGUS"},
      {"FILE \"a.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 00 00:00:00\n",
       "line 2: a track without INDEX 01"},
      {"REM SESSION 02\nREM SESSION 01\n", "line 2: a session number that does not follow the one before"},
      {"TITLE \"x\"\n  TRACK 01 MODE2/2352\n", "line 2: a TRACK before any FILE"},
      {"FILE \"a.bin\" BINARY\n    INDEX 01 00:00:00\n", "line 2: an INDEX line outside a track"},
      {"FILE \"a.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 01:00:00\n",
       "line 2: an INDEX 01 beyond the track's end or its file's"},
      {"FILE \"missing.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n",
       "line 1: the FILE missing.bin cannot be read: No such file or directory"},
      {"[CloneCD]\nVersion=3\n[Entry 0]\nSession=1\nPoint=0x01\n", "line 3: an [Entry] without Point, Session and PLBA"},
      {"[CloneCD]\nVersion=3\nstray line\n", "line 3: neither a [section] nor a key=value line"},
      {"[CloneCD]\n[Entry 0]\nSession=1\nPoint=0x01\nPLBA=0\n[TRACK 1]\nMODE=7\n",
       "line 6: a [TRACK n] section without MODE=0, 1 or 2"},
      {"[CloneCD]\n[Entry 0]\nSession=1\nPoint=0x01\nPLBA=0\n", "its image disc.img cannot be read: No such file or directory"},
  };
  for (const SheetCase& c : cases) {
    MemoryFiles files;
    const std::string name = c.sheet[0] == '[' ? "disc.ccd" : "disc.cue";
    files[name] = text(c.sheet);
    files["a.bin"] = std::vector<uint8_t>(2352 * 20);
    disc::DiscImage image;
    bool recognised = false;
    EXPECT_EQ(image.open(files, name, recognised), c.error) << c.sheet;
    EXPECT_TRUE(recognised) << c.sheet;
  }
}

TEST(Sheets, FilesAreFoundBesideTheSheet) {
  MemoryFiles files;
  ASSERT_TRUE(files.load(fixtures(), "single.bin"));
  files["discs/my disc/single.bin"] = files["single.bin"];
  files.remove("single.bin");
  files["discs/my disc/x.cue"] = text("\xEF\xBB\xBF" "FILE \"single.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
  disc::DiscImage image;
  bool recognised;
  ASSERT_EQ(image.open(files, "discs/my disc/x.cue", recognised), "");
  EXPECT_EQ(image.layout().files, std::vector<std::string>{"discs/my disc/single.bin"});
  EXPECT_EQ(disc::besideSheet("a\\b.cue", "c.bin"), "a\\c.bin");
  EXPECT_EQ(disc::besideSheet("a/b.cue", "/abs/c.bin"), "/abs/c.bin");
}

TEST(Sheets, SessionLinesPlaceTheLaterSessions) {
  disc::CueSheet sheet;
  ASSERT_EQ(disc::parseCueSheet("REM SESSION 01\nFILE \"a\" BINARY\n TRACK 01 MODE2/2352\n  INDEX 01 00:00:00\n"
                                "REM LEAD-OUT 00:30:00\nREM SESSION 02\nREM LEAD-IN 01:00:00\nREM PREGAP 00:02:00\n"
                                "FILE \"b\" BINARY\n TRACK 02 MODE2/2352\n  INDEX 01 00:00:00\n"
                                "REM SESSION 03\nFILE \"c\" BINARY\n TRACK 03 MODE2/2352\n  PREGAP 00:02:00\n"
                                "  INDEX 01 00:00:00\n",
                                sheet),
            "");
  ASSERT_EQ(sheet.files.size(), 3u);
  EXPECT_TRUE(sheet.sessionLines);
  EXPECT_EQ(sheet.files[1].tracks[0].session, 2u);
  EXPECT_EQ(sheet.files[1].tracks[0].sessionGap, 2250 + 4500 + 150);
  EXPECT_EQ(sheet.files[2].tracks[0].sessionGap, -1);  // none given: the usual gap
  EXPECT_EQ(sheet.files[2].tracks[0].pregap, 150u);
}

}  // namespace
