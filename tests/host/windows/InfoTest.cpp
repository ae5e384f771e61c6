// pcd2bmp --info: the module's identity, then for each input the size the module presents
// and what the header holds, converting nothing.
#include "FileBytes.h"
#include "HostTest.h"
#include "ModuleExports.h"
#include "Product.h"
#include "Version.h"
#include "pcd/Writer.h"
#include "Resource.h"

namespace {

using Info = HostTest;

// "module: VERSION" and "file types: DESCRIPTION (PATTERN)" from the module itself.
std::string identity() {
  ModuleExports module{};
  EXPECT_TRUE(productModule() && bindModuleExports(productModule(), module));
  const std::string filter = moduleString(IDS_PCD_FILTER);
  // The filter holds the description and the pattern, each ended by '~'. From "AB~*.x~" the first
  // tilde is at 2 and the second at 6, so the pattern is the 3 characters from 3 on, and the
  // result reads "AB (*.x)".
  const size_t tilde = filter.find('~');
  EXPECT_NE(tilde, std::string::npos) << filter;
  return "module: " + std::string(module.get_ver()) + "\nfile types: " + filter.substr(0, tilde) +
         " (" + filter.substr(tilde + 1, filter.find('~', tilde + 1) - tilde - 1) + ")\n";
}

// The scan's facts that neither the samples nor the header test's file record.
const char kNoScanFacts[] =
    "  authoring software release: 0.0\n"
    "  image magnification: 0.0\n"
    "  scanner firmware version: (none)\n"
    "  scanner firmware date: (none)\n"
    "  scanner serial number: (none)\n"
    "  scanner pixel size (micrometres): 0.00\n"
    "  workstation make: (none)\n"
    "  character set code: 0\n"
    "  photofinisher: (none)\n"
    "  scene balance recorded: false\n"
    "  copyright status code: 0\n";

// What every bundled sample's header holds (samples/BundledSamples.cpp), but its rotation.
std::string sampleHeader(const std::string& orientation, const std::string& presented) {
  // Only the orientation and the level presented vary between the samples and resolutions; the
  // levels stored stay the same whatever level is asked for. The metadata line repeats the created
  // time in the form with colons, and takes the version from kProgramVersion, so a new version
  // needs no change here.
  return "  orientation: " + orientation +
         "\n"
         "  levels stored: base16, base4, base, 4base, 16base\n"
         "  level presented: " +
         presented +
         "\n"
         "  class: 1 (35 mm film and photographic prints)\n"
         "  medium: 8 (synthetic)\n"
         "  created: 2026-01-01T00:00:00Z\n"
         "  modified: 2026-01-01T00:00:00Z\n"
         "  product type: TEST CARD\n"
         "  scanner vendor: (none)\n"
         "  scanner product: (none)\n"
         "  format version: 0.6\n" +
         std::string(kNoScanFacts) +
         "  metadata of PNG, TIFF and JPEG outputs: DateTimeDigitized and DateTime 2026:01:01 00:00:00, "
         "Software pcd2bmp " +
         std::string(kProgramVersion) + ", ColorSpace sRGB, ICC profile sRGB (IEC 61966-2-1)\n";
}

TEST_F(Info, TheSamplesAtEachLevel) {
  for (const std::string& name : sampleNames()) copySample(name);
  struct Case {
    const char* resolution;
    const char* level;
    const char* landscape;
    const char* portrait;
  };
  // Each level halves both sides of the one above: 3072 x 2048, 1536 x 1024, and so on down to 192
  // x 128. The portraits have the two swapped, since the size is given as presented. Without a
  // resolution the module presents 16base.
  const Case cases[] = {{nullptr, "16base", "3072 x 2048", "2048 x 3072"},
                        {"4base", "4base", "1536 x 1024", "1024 x 1536"},
                        {"base", "base", "768 x 512", "512 x 768"},
                        {"base4", "base4", "384 x 256", "256 x 384"},
                        {"base16", "base16", "192 x 128", "128 x 192"}};
  for (const Case& c : cases) {
    const ProgramRun result =
        run({"--info", "landscape.pcd", "portrait-ccw.pcd", "portrait-cw.pcd"}, c.resolution);
    EXPECT_EQ(result.exitCode, 0u) << result.err;
    // The whole output is compared, so this also checks that the identity comes once, ahead of the
    // first file, and that the files keep the order of the arguments.
    EXPECT_EQ(result.out,
              identity() + "landscape.pcd: " + c.landscape + "\n" +
                  sampleHeader("0 (upright as stored)", c.level) + "portrait-ccw.pcd: " + c.portrait +
                  "\n" + sampleHeader("1 (shown turned 90 degrees counter-clockwise)", c.level) +
                  "portrait-cw.pcd: " + c.portrait + "\n" +
                  sampleHeader("3 (shown turned 90 degrees clockwise)", c.level));
    EXPECT_EQ(result.err, "");
  }
  // The three samples copied in are all the folder holds.
  EXPECT_EQ(folderEntries(work.path()).size(), 3u) << "nothing written";
}

// A header without the image after it: the module cannot open it, the header still shows.
TEST_F(Info, AHeaderOnlyFileAndFilesWithoutAHeader) {
  pcd::writer::PacFields fields;
  // Quarter turns counter-clockwise: 1 is shown as 90 degrees counter-clockwise, 2 as 180 degrees
  // and 3 as 90 degrees clockwise.
  fields.rotation = 2;
  // 0x28 is binary 0010 1000: bits 2-3 hold 2, which is shown as all levels up to 16base, and bits
  // 5-6 hold 1, which is shown as class 2, so the class is stored less one.
  fields.attribute = 0x28;  // 16Base stored (bits 2-3), class 2 (bits 5-6)
  // Seconds since 1970 in UTC: 1000000000 is 2001-09-09T01:46:40Z, and the modified time, 3600
  // more, is one hour later.
  fields.created = 1000000000;
  fields.modified = 1000003600;
  fields.medium = 0;
  fields.productType = "PHOTO CD";
  fields.scannerVendor = "ACME SCANNERS";
  fields.scannerProduct = "FILM SCAN 1";
  std::vector<uint8_t> bytes = pcd::writer::assemble(fields, pcd::writer::neutralLevels());
  ASSERT_FALSE(bytes.empty());
  // Cut only after a complete pac has been assembled, so the header still tells of every level.
  // That is why the output lists all five as stored while the level presented is none.
  bytes.resize(4096);
  writeBytes(work / "header.pcd", bytes);
  // As long as a whole header, so the file is refused for what it holds and not for its length.
  writeBytes(work / "text.pcd", std::vector<uint8_t>(4096, 'x'));
  copySample("landscape.pcd");

  const ProgramRun result = run({"--info", "header.pcd", "gone.pcd", "text.pcd", "landscape.pcd"});
  EXPECT_EQ(result.exitCode, 1u);
  // header.pcd has its block here and its error below as well. gone.pcd and text.pcd have no
  // header to show, so they appear only among the errors, and landscape.pcd after them is still
  // described.
  EXPECT_EQ(result.out, identity() +
                            "header.pcd: not presented\n"
                            "  orientation: 2 (shown turned 180 degrees)\n"
                            "  levels stored: base16, base4, base, 4base, 16base\n"
                            "  level presented: none\n"
                            "  class: 2 (large-format film)\n"
                            "  medium: 0 (colour negative)\n"
                            "  created: 2001-09-09T01:46:40Z\n"
                            "  modified: 2001-09-09T02:46:40Z\n"
                            "  product type: PHOTO CD\n"
                            "  scanner vendor: ACME SCANNERS\n"
                            "  scanner product: FILM SCAN 1\n"
                            "  format version: 0.6\n" +
                            kNoScanFacts + "landscape.pcd: 3072 x 2048\n" +
                            sampleHeader("0 (upright as stored)", "16base"));
  // The errors come in the order of the arguments. header.pcd counts among the 3 although its
  // header was shown, because the module could not open it.
  EXPECT_EQ(result.err, openFailure("header.pcd", tooShortReason(4096)) + "\n" +
                            openFailure("gone.pcd", missingFileReason()) + "\n" +
                            openFailure("text.pcd", "not an image pac") +
                            "\n3 of 4 files could not be read\n");
  // header.pcd, text.pcd and landscape.pcd; gone.pcd was never there and is not created.
  EXPECT_EQ(folderEntries(work.path()).size(), 3u) << "nothing written";
}

}  // namespace
