// pcd2bmp from its arguments to its exit status over the fakes: the settings parsed once and
// presented, the usage errors and the warnings of options that do nothing, --print0, and
// --info over folders and discs.
#include <gtest/gtest.h>

#include "Options.h"

#include "FakePlatform.h"
#include "Program.h"

namespace {

// Each test gets its own FakePlatform, but the runs within a test share it: files, variables,
// output and the reader's counts carry over from one run to the next. Tests that compare the
// output of several runs therefore clear it in between.
class Program : public ::testing::Test {
 protected:
  Program() {
    fake.reader.add("a.pcd", FakePicture{});
    fake.reader.add("b.pcd", FakePicture{});
  }

  int run(const std::vector<std::string>& args) { return runPcd2bmp(args, fake.platform()); }
  std::string out() const { return fake.process.outText().text(); }
  // Standard error without the summary's time.
  std::string err() const {
    std::string text = fake.process.errText().text();
    const size_t in = text.rfind(" in ");
    // Only a text that ends in " s\n" is cut, and from its last " in ", since warnings may hold
    // that word too. "2 converted, 0 failed in 0.1 s\n" has 31 characters with " in " at 21, so 31
    // - 1 - 21 = 9 are erased and the line end stays.
    if (in != std::string::npos && text.compare(text.size() - 3, 3, " s\n") == 0) text.erase(in, text.size() - 1 - in);
    return text;
  }

  FakePlatform fake;
};

TEST_F(Program, TheSettingsReachTheReaderOnce) {
  // One setting comes from a variable and the resolution from an option, so the presented settings
  // must join both sources.
  fake.process.variables["PCDLIB_HIGHLIGHTS"] = "clip";
  ASSERT_EQ(run({"-q", "--resolution", "base4", "a.pcd"}), 0) << err();
  EXPECT_EQ(fake.reader.presentations, 1);
  EXPECT_EQ(fake.reader.presented.level, pcd::Level::BaseOver4);
  EXPECT_EQ(fake.reader.presented.rendering, pcd::Rendering::Clip);
  EXPECT_EQ(fake.reader.presented.colour.space, pcd::ColourSpace::Srgb);
  EXPECT_EQ(fake.reader.presented.threads, defaultThreads()) << "a single picture on every processor";

  fake.process.variables["PCDLIB_WHITE"] = "d50";
  ASSERT_EQ(run({"-q", "--colour", "adobe-rgb", "--exposure", "1", "b.pcd"}), 0) << err();
  // The count runs over the whole test: one presentation for each run so far.
  EXPECT_EQ(fake.reader.presentations, 2);
  EXPECT_EQ(fake.reader.presented.colour.space, pcd::ColourSpace::AdobeRgb);
  EXPECT_EQ(fake.reader.presented.colour.white, pcd::White::D50);
  EXPECT_EQ(fake.reader.presented.colour.exposure, 1.0);

  fake.process.variables["PCDLIB_RESOLUTION"] = "bogus";
  EXPECT_EQ(run({"--highlights", "full", "b.pcd"}), 2);
  // Still the count of the second run, so status 2 was reached before any settings were presented.
  EXPECT_EQ(fake.reader.presentations, 2) << "a usage error presents nothing";
}

TEST_F(Program, UsageErrorsDoNothing) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"a.pcd", "out.webp"},
       "out.webp: .webp names no format pcd2bmp writes (.bmp, .png, .tif, .tiff, .jpg, .jpeg); "
       "-f FORMAT writes one under any name"},
      {{"-q", "--progress", "a.pcd"}, "-q and --progress exclude each other"},
      {{"--depth", "16", "a.pcd", "a.jpg"}, "--depth 16 needs PNG or TIFF outputs: JPEG holds 8 bits a channel"},
  };
  for (const auto& [args, reason] : cases) {
    // err() is compared whole below, so the text of the case before must be gone.
    fake.process.clearOutput();
    EXPECT_EQ(run(args), 2) << reason;
    EXPECT_EQ(err(), "pcd2bmp: " + reason + "\nTry 'pcd2bmp --help'.\n");
  }
  // Just the two inputs from the constructor: no refused run left an output behind.
  EXPECT_EQ(fake.files.filePaths(), (std::vector<std::string>{"a.pcd", "b.pcd"}));
}

// An option that does nothing in the run is said once, the status as the conversion's.
TEST_F(Program, OptionsThatDoNothingAreSaidOnce) {
  struct Case {
    std::vector<std::string> args;
    // Handed to the fake encoders as honours. The second and third cases have the same arguments
    // and differ only here: false brings the warning, true none. Without --quality, false is
    // silent as well.
    bool honours;
    std::string chroma;   // what the JPEG encoder writes whatever is asked; "" as asked
    std::string warning;  // "" for none
  };
  const std::string chromaIgnored = "the imaging component's JPEG encoder writes chroma at 4:2:0 where ";
  const Case cases[] = {
      {{"--quality", "50", "-o", "out", "a.pcd", "b.pcd"}, true, "", "--quality does nothing: no output is JPEG"},
      {{"--quality", "50", "-f", "jpeg", "-o", "out", "a.pcd", "b.pcd"}, false, "",
       "--quality does nothing here: the imaging component's JPEG encoder ignores it"},
      {{"--quality", "50", "-f", "jpeg", "-o", "out", "a.pcd", "b.pcd"}, true, "", ""},
      {{"-f", "jpeg", "-o", "out", "a.pcd", "b.pcd"}, false, "", ""},
      {{"-f", "png", "a.pcd", "out/y.jpg"}, true, "", "out/y.jpg: the name says JPEG, but -f writes PNG"},
      {{"--subsampling", "420", "-o", "out", "a.pcd", "b.pcd"}, true, "4:2:0",
       "--subsampling does nothing: no output is JPEG"},
      // 4:4:4 is the default at quality 95, 4:2:0 below 90.
      {{"-f", "jpeg", "-o", "out", "a.pcd", "b.pcd"}, true, "4:2:0",
       chromaIgnored + "4:4:4 is asked: it ignores --subsampling"},
      {{"--quality", "89", "-f", "jpeg", "-o", "out", "a.pcd", "b.pcd"}, true, "4:2:0", ""},
      {{"--subsampling", "422", "-f", "jpeg", "-o", "out", "a.pcd", "b.pcd"}, true, "4:2:0",
       chromaIgnored + "4:2:2 is asked: it ignores --subsampling"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    fake.process.clearOutput();
    // Set anew for every case, as the fake keeps the values of the one before.
    fake.encoders.honours = c.honours;
    fake.encoders.chromaWritten = c.chroma;
    // The cases share one set of files, where outputs of earlier cases may exist already, hence
    // --force. It goes into a copy, so c.args keeps its places for the trace above and the summary
    // below.
    EXPECT_EQ(run([&] {
                std::vector<std::string> args = c.args;
                args.insert(args.begin(), "--force");
                return args;
              }()),
              0);
    // The case that ends in out/y.jpg names one input and its output; the others convert both
    // pictures.
    const std::string summary = c.args.back() == "out/y.jpg" ? "1 converted, 0 failed\n" : "2 converted, 0 failed\n";
    // The whole text is compared, so a warning given twice, or a second one, fails too.
    EXPECT_EQ(err(), (c.warning.empty() ? "" : "pcd2bmp: warning: " + c.warning + "\n") + summary);
  }
}

// The colours an output would hold otherwise than its readers take them are said once:
// any space but standard sRGB in BMP, which holds no profile, and ProPhoto or linear light
// at 8 bits. The settings come from the options or the variables alike.
TEST_F(Program, ColoursAnOutputCannotHoldAreSaid) {
  const std::string noProfile = "BMP holds no colour profile: the BMP outputs' pixels are in ";
  const std::string bands = " at 8 bits a channel bands: its steps are coarser than sRGB's (--depth 16 with PNG or "
                            "TIFF outputs keeps them)";
  const std::string prophoto = pcd::describeSpace(pcd::ColourSpace::ProPhoto, pcd::White::D50);
  // An empty list expects silence. The last case is ProPhoto at 8 bits in BMP, yet only the
  // missing profile is expected, not the bands as well.
  const struct {
    std::vector<std::string> args;
    const char* variable;  // PCDLIB_COLOUR, or null
    std::vector<std::string> warnings;
  } cases[] = {
      {{"-o", "out", "a.pcd"}, nullptr, {}},
      {{"--exposure", "1", "-o", "out", "a.pcd"}, nullptr, {}},
      {{"--colour", "adobe-rgb", "-o", "out", "a.pcd"}, nullptr,
       {noProfile + pcd::describeSpace(pcd::ColourSpace::AdobeRgb, pcd::White::D65) +
        ", which readers take for sRGB; PNG, TIFF and JPEG carry the profile"}},
      {{"--white", "d50", "-f", "png", "-o", "out", "a.pcd"}, nullptr, {}},
      {{"--colour", "adobe-rgb", "-f", "jpeg", "-o", "out", "a.pcd"}, nullptr, {}},
      {{"--colour", "prophoto", "--white", "d50", "-f", "png", "-o", "out", "a.pcd"}, nullptr, {prophoto + bands}},
      {{"--white", "d50", "-f", "jpeg", "-o", "out", "a.pcd"}, "prophoto", {prophoto + bands}},
      {{"--colour", "prophoto", "--white", "d50", "-f", "tiff", "--depth", "16", "-o", "out", "a.pcd"}, nullptr, {}},
      {{"-f", "tiff", "-o", "out", "a.pcd"}, "linear",
       {pcd::describeSpace(pcd::ColourSpace::Linear, pcd::White::D65) + bands}},
      {{"--colour", "prophoto", "--white", "d50", "a.pcd", "b.pcd", "-o", "out"}, nullptr,
       {noProfile + prophoto + ", which readers take for sRGB; PNG, TIFF and JPEG carry the profile"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1] + (c.variable ? std::string(" with PCDLIB_COLOUR=") + c.variable : ""));
    fake.process.clearOutput();
    if (c.variable) {
      fake.process.variables["PCDLIB_COLOUR"] = c.variable;
    } else {
      // Variables outlive a case: without this the colour of an earlier one would still be set
      // here.
      fake.process.variables.erase("PCDLIB_COLOUR");
    }
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "--force");
    EXPECT_EQ(run(args), 0);
    std::string expected;
    for (const std::string& warning : c.warnings) expected += "pcd2bmp: warning: " + warning + "\n";
    // The summary's line is the last.
    const std::string text = err();
    // The search starts before the final line end and so finds the one that closes the line above
    // the summary. For "W\nS\n" it starts at 2, finds 1 and leaves "W\n"; with the summary alone
    // it finds nothing, which means no warnings.
    const size_t summary = text.rfind('\n', text.size() - 2);
    EXPECT_EQ(summary == std::string::npos ? "" : text.substr(0, summary + 1), expected);
  }
}

TEST_F(Program, Print0EndsEachNameWithANul) {
  ASSERT_EQ(run({"-j", "1", "--print0", "-o", "my out", "a.pcd", "b.pcd"}), 0) << err();
  // The length is given because the text holds NULs, at which a plain literal would end: two names
  // of 12 characters with a NUL each make 26. One job keeps the names in the order of the
  // arguments.
  EXPECT_EQ(out(), std::string("my out/a.bmp\0my out/b.bmp\0", 26));
  fake.process.clearOutput();
  ASSERT_EQ(run({"--print0", "--info", "a.pcd"}), 0);
  EXPECT_EQ(err(), "pcd2bmp: warning: --print0 does nothing with --info, which writes no output\n");
}

// Ctrl-C is heard for as long as the process lives, the batch over or not: a second one
// ends the process at once with status 130.
TEST_F(Program, CtrlCIsHeardToTheEnd) {
  ASSERT_EQ(run({"-q", "a.pcd"}), 0);
  // The run has returned, and its handler must still be registered. ASSERT, as the next line goes
  // through the pointer.
  ASSERT_NE(fake.process.interrupts, nullptr);
  fake.process.interrupts->interrupt();
  EXPECT_EQ(fake.process.endedWith, -1) << "the first asks a stop";
  fake.process.interrupts->interrupt();
  EXPECT_EQ(fake.process.endedWith, 130);
}

TEST_F(Program, OneFailedFolderNeverCancelsTheBatch) {
  fake.files.addFolder("emptydir");
  // The empty folder stands between the pictures, so b.pcd shows that the batch went on after the
  // failure. The status is 1 all the same.
  EXPECT_EQ(run({"-q", "-j", "1", "-o", "o1", "a.pcd", "emptydir", "b.pcd"}), 1);
  EXPECT_EQ(out(), "o1/a.bmp\no1/b.bmp\n");
  EXPECT_EQ(err(), "pcd2bmp: emptydir: a folder that holds no image pac\n2 converted, 1 failed\n");
}

TEST_F(Program, InfoTakesFoldersAndDiscs) {
  FakePicture pac;
  pac.width = 3;
  pac.height = 2;
  pac.header.isImagePac = true;
  fake.reader.add("disc/PHOTO_CD/IMAGES/IMG0001.PCD", pac);
  FakePicture overview;
  overview.header.isOverview = true;
  overview.header.thumbnails = 1;
  fake.reader.add("disc/PHOTO_CD/OVERVIEW.PCD", overview);
  fake.files.addFolder("emptydir");
  // The folder without a pac counts as one file that could not be read, beside the two pictures of
  // the disc: 1 of 3, and status 1.
  EXPECT_EQ(run({"--info", "disc", "emptydir"}), 1);
  const std::string text = out();
  // Searching back from position 0 matches at the start only, so this fixes how the text begins.
  // The overview's part may stand anywhere after it.
  EXPECT_EQ(text.rfind("reader: fake\nfile types: Fake (*.pcd)\ndisc/PHOTO_CD/IMAGES/IMG0001.PCD: 3 x 2\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("\ndisc/PHOTO_CD/OVERVIEW.PCD: 6 x 5\n  overview: 1 thumbnails\n"), std::string::npos) << text;
  EXPECT_EQ(err(), "pcd2bmp: emptydir: a folder that holds no image pac\n1 of 3 files could not be read\n");
}

// Converting a disc, the reader is told how to turn the overview's thumbnails: as the pacs
// with their numbers are turned, by their headers.
TEST_F(Program, TheOverviewOfADiscIsTurnedAsItsPictures) {
  for (const char* name : {"IMG0001.PCD", "IMG0002.PCD"}) fake.reader.add(std::string("disc/IMAGES/") + name, {});
  fake.reader.add("disc/OVERVIEW.PCD", FakePicture{});
  std::vector<uint8_t> portrait(4096, 0);
  std::copy_n("PCD_IPI", 7, portrait.begin() + 0x800);
  // The turn that the second thumbnail is expected to get below.
  portrait[0xE02] = 1;
  fake.files.addFile("disc/IMAGES/IMG0002.PCD", portrait);
  // IMG0001.PCD's file holds no header: as stored.
  ASSERT_EQ(run({"-q", "-o", "out", "disc"}), 0) << err();
  // One turn for each picture in the order of their numbers: 0 for IMG0001.PCD, 1 for IMG0002.PCD.
  // The pictures themselves must not appear in the map, only the overview.
  const std::map<std::string, std::vector<uint8_t>> turned = {{"disc/OVERVIEW.PCD", {0, 1}}};
  EXPECT_EQ(fake.reader.turnsOpened, turned);
  // Cleared so that the next check sees what --info opened, not what the conversion left.
  fake.reader.turnsOpened.clear();
  // Only the folder of pictures is named, yet the overview that lies beside it is expected to be
  // opened too.
  EXPECT_EQ(run({"--info", "disc/IMAGES"}), 0);
  EXPECT_EQ(fake.reader.turnsOpened, turned) << "--info opens the overview as conversion does";
}

}  // namespace
