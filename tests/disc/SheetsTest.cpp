// CUE and CloneCD sheets that cannot be read: the error names the line or the missing file.
#include <gtest/gtest.h>

#include "CueSheet.h"
#include "disc/DiscImage.h"
#include "MemoryFiles.h"

namespace {

// The bytes are copied without a terminator. A literal reaches s through const char*, so a sheet
// with a NUL in it would be cut there.
std::vector<uint8_t> text(const std::string& s) { return {s.begin(), s.end()}; }

// The whole sheet and the whole message expected of it: the message is compared in full, so a
// change of wording in the reader has to be made here too.
struct SheetCase {
  const char* sheet;
  const char* error;
};

// Lines count from 1, REM lines are counted, and a CR LF pair ends one line. A fault that shows
// only once a block is complete is named by the line that began it: a track without INDEX 01 by
// its TRACK line, an [Entry] without PLBA by its header.
TEST(Sheets, ALineThatCannotBeReadIsNamedByItsNumber) {
  // Times are mm:ss:ff with 75 frames to the second, so 00:61:00 is out of range, while 01:00:00
  // is well formed but means sector 4500 of a file with 16. The PLBA limits follow from the same
  // count: 00:00:00 is -150, and 99:59:74 is 449999 - 150 = 449849.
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
       "line 3: an INDEX 01 beyond the track's end or its file's"},
      {"FILE \"missing.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n",
       "line 1: the FILE missing.bin cannot be read: No such file or directory"},
      {"[CloneCD]\nVersion=3\n[Entry 0]\nSession=1\nPoint=0x01\n", "line 3: an [Entry] without Point, Session and PLBA"},
      {"[CloneCD]\nVersion=3\nstray line\n", "line 3: neither a [section] nor a key=value line"},
      {"[CloneCD]\n[Entry 0]\nSession=1\nPoint=0x01\nPLBA=0\n[TRACK 1]\nMODE=7\n",
       "line 6: a [TRACK n] section without MODE=0, 1 or 2"},
      {"[CloneCD]\n[Entry 0]\nSession=1\nPoint=0x01\nPLBA=0\n", "its image disc.img cannot be read: No such file or directory"},
      {"[CloneCD]\n[Entry 0]\nSession=1\nPoint=0x01\nPLBA=123456789\n",
       "line 2: an [Entry] whose PLBA 123456789 lies outside a disc (-150 to 449849)"},
      {"[CloneCD]\n[Entry 0]\nSession=1\nPoint=0x01\nPLBA=450000\n",
       "line 2: an [Entry] whose PLBA 450000 lies outside a disc (-150 to 449849)"},
      {"[CloneCD]\n[Entry 0]\nSession=100\nPoint=0x01\nPLBA=0\n",
       "line 2: an [Entry] whose Session 100 is not a number from 1 to 99"},
      {"FILE \"empty.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n", "line 1: the FILE empty.bin is empty"},
      {"FILE \"few.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n",
       "line 1: the FILE few.bin holds 5 bytes, less than one sector of 2352"},
      {"FILE \"a.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n",
       "no volume descriptor at LBA 16: its track holds 16 sectors"},
  };
  for (const SheetCase& c : cases) {
    MemoryFiles files;
    // A CloneCD sheet starts with a [section], so the first character picks the extension. The
    // stem matters as well: a .ccd names no image itself, and the error for disc.img comes from
    // disc.ccd.
    const std::string name = c.sheet[0] == '[' ? "disc.ccd" : "disc.cue";
    files[name] = text(c.sheet);
    // Sixteen raw sectors are LBA 0 to 15, one too few for the volume descriptor at LBA 16. The
    // last case, whose sheet has no fault, therefore gets as far as that error.
    files["a.bin"] = std::vector<uint8_t>(2352 * 16);
    // This file and few.bin exist but are too short, which must read differently from a missing
    // file.
    files["empty.bin"] = {};
    files["few.bin"] = std::vector<uint8_t>(5);
    disc::DiscImage image;
    // Starts false, so the check below passes only if open() sets it: a sheet with an error still
    // counts as a sheet.
    bool recognised = false;
    EXPECT_EQ(image.open(files, name, recognised), c.error) << c.sheet;
    EXPECT_TRUE(recognised) << c.sheet;
  }
}

TEST(Sheets, FilesAreFoundBesideTheSheet) {
  MemoryFiles files;
  ASSERT_TRUE(files.load(fixtures(), "single.bin"));
  // Copied before the original is removed; inserting into a std::map leaves references to its
  // other entries valid, so both sides may use operator[].
  files["discs/my disc/single.bin"] = files["single.bin"];
  // With the root copy gone, a reader that ignored the sheet's folder would find nothing.
  files.remove("single.bin");
  // The sheet starts with a UTF-8 byte order mark, which must not become part of the first
  // command. The literal is split because F is a hex digit and would otherwise be read as part of
  // \xBF.
  files["discs/my disc/x.cue"] = text("\xEF\xBB\xBF" "FILE \"single.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
  disc::DiscImage image;
  bool recognised;
  ASSERT_EQ(image.open(files, "discs/my disc/x.cue", recognised), "");
  EXPECT_EQ(image.layout().files, std::vector<std::string>{"discs/my disc/single.bin"});
}

// A FILE is looked for only in the sheet's folder: the name, its letter-case variants, the
// last part of a path of either separator; a name that leaves the folder opens nothing
// outside it, and the reason says which names were tried.
TEST(Sheets, FileNamesResolveOnlyInTheSheetsFolder) {
  // Either found or error is set in a case; the other is empty and is not compared.
  struct Case {
    const char* name;
    const char* found;  // "" when none
    const char* error;
  };
  // The ..\my disc\bins name would lead back into the sheet's folder, yet it is refused for its
  // "..": just its last part is tried, directly beside the sheet, where Two.bin is not.
  const Case cases[] = {
      {"Holiday 1994 (Track 1).bin", "discs/my disc/Holiday 1994 (Track 1).bin", ""},
      {"HOLIDAY 1994 (TRACK 1).BIN", "discs/my disc/Holiday 1994 (Track 1).bin", ""},
      {"C:\\Users\\me\\Discs\\HOLIDAY 1994 (TRACK 1).BIN", "discs/my disc/Holiday 1994 (Track 1).bin", ""},
      {"/home/me/discs/Holiday 1994 (Track 1).bin", "discs/my disc/Holiday 1994 (Track 1).bin", ""},
      {"BINS\\two.bin", "discs/my disc/bins/Two.bin", ""},
      {"./bins/Two.bin", "discs/my disc/bins/Two.bin", ""},
      {"..\\my disc\\bins\\Two.bin", "", "a name outside the sheet's folder, which is not read; tried discs/my disc/Two.bin "
                                         "beside the sheet: No such file or directory"},
      {"../../etc/passwd", "", "a name outside the sheet's folder, which is not read; tried discs/my disc/passwd beside "
                               "the sheet: No such file or directory"},
      {"/etc/passwd", "", "a name outside the sheet's folder, which is not read; tried discs/my disc/passwd beside the "
                          "sheet: No such file or directory"},
      {"other.bin", "", "No such file or directory"},
      {"gone/Holiday.bin", "", "tried discs/my disc/gone/Holiday.bin and discs/my disc/Holiday.bin: No such file or directory"},
      {"..", "", "it names no file"},
  };
  MemoryFiles files;
  files["discs/my disc/Holiday 1994 (Track 1).bin"] = text("one");
  files["discs/my disc/bins/Two.bin"] = text("two");
  // Both files exist so that an escape would show: ../../etc/passwd from discs/my disc leads to
  // the first, the absolute name to the second. Opening either would make opened true and fail the
  // case.
  files["etc/passwd"] = text("root");
  files["/etc/passwd"] = text("root");
  for (const Case& c : cases) {
    std::string found, error;
    const bool opened = disc::openSheetFile(files, "discs/my disc/x.cue", c.name, found, error) != nullptr;
    EXPECT_EQ(opened, *c.found != 0) << c.name;
    EXPECT_EQ(opened ? found : error, opened ? c.found : c.error) << c.name;
  }
}

// What a sheet says wrongly or names in vain and the pictures do not need: the sectors' own
// mode decides, and an AUDIO track's missing file is a loss of the disc, not its failure.
TEST(Sheets, TheDataTrackIsReadDespiteTheSheet) {
  MemoryFiles files;
  ASSERT_TRUE(files.load(fixtures(), "single.bin"));
  files["disc.cue"] = text("FILE \"single.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                           "FILE \"music.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n");
  disc::DiscImage image;
  bool recognised;
  ASSERT_EQ(image.open(files, "disc.cue", recognised), "");
  EXPECT_EQ(image.pictures().size(), 2u);
  EXPECT_EQ(disc::trackKind(image.layout().tracks[0]), "MODE2/2352");
  EXPECT_EQ(image.notes(), std::vector<std::string>{"line 2: the sheet says MODE1/2352, but the sectors are Mode 2: read as MODE2/2352"});
  EXPECT_EQ(image.losses(), std::vector<std::string>{"line 4: the FILE music.bin of audio cannot be read: No such file or directory"});
}

TEST(Sheets, ACloneCdTracksModeIsTheSectors) {
  MemoryFiles files;
  ASSERT_TRUE(files.load(fixtures(), "single.bin"));
  // The sheet has no FILE line, so the image has to bear the sheet's own stem.
  files["disc.img"] = files["single.bin"];
  files["disc.ccd"] = text("[CloneCD]\n[Entry 0]\nSession=1\nPoint=0x01\nPLBA=0\n[TRACK 1]\nMODE=1\n");
  disc::DiscImage image;
  bool recognised;
  ASSERT_EQ(image.open(files, "disc.ccd", recognised), "");
  EXPECT_EQ(image.pictures().size(), 2u);
  // MODE=1 is reported in CUE terms as MODE1/2352, and the place is given as the section, not as a
  // line number.
  EXPECT_EQ(image.notes(), std::vector<std::string>{"[TRACK 1]: the sheet says MODE1/2352, but the sectors are Mode 2: read as MODE2/2352"});
}

// Only the parser runs here, so the files a, b and c need not exist.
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
  // Lead-out 00:30:00, lead-in 01:00:00 and pregap 00:02:00 in frames: 30 * 75, 60 * 75 and 2 *
  // 75, together 6900.
  EXPECT_EQ(sheet.files[1].tracks[0].sessionGap, 2250 + 4500 + 150);
  EXPECT_EQ(sheet.files[2].tracks[0].sessionGap, -1);  // none given: the usual gap
  // A track's own PREGAP is kept apart from the session's gap, which only the REM lines set.
  EXPECT_EQ(sheet.files[2].tracks[0].pregap, 150u);
}

}  // namespace
