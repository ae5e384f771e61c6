// Every layout the reader takes, from fixtures made by genisoimage, bchunk and our raw
// writer: what it recognises, its sessions, the last session's tree, and each picture's
// bytes equal to the file the disc was made from.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "disc/DiscImage.h"
#include "MemoryFiles.h"

namespace {

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The first sector of session 2: session 1's end and the 11400 sectors between them.
int64_t secondSession() {
  return static_cast<int64_t>(fileBytes(fixtures() + "/single.iso").size() / 2048) + 11400;
}

struct ImageCase {
  const char* image;
  std::vector<const char*> files;  // the image's files, the sheet first
  const char* kind;
  const char* firstTrack;  // trackKind of the first track
  size_t sessions;
  bool later;  // the disc's tree is session 2's
  std::vector<const char*> missing;  // pictures of the tree the image does not hold
};

std::string describe(const ImageCase& c) { return c.image; }
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.image; }

class Images : public testing::TestWithParam<ImageCase> {};

TEST_P(Images, ReadAsTheDiscTheyHold) {
  const ImageCase& c = GetParam();
  MemoryFiles files;
  for (const char* name : c.files) ASSERT_TRUE(files.load(fixtures(), name)) << name;
  disc::DiscImage image;
  bool recognised = false;
  ASSERT_EQ(image.open(files, c.files[0], recognised), "");
  EXPECT_TRUE(recognised);
  // Telling the image, laying it out and reading its tree open each of its files once.
  for (const char* name : c.files) EXPECT_EQ(files.opens(name), 1) << name;
  EXPECT_EQ(image.layout().kind, c.kind);
  EXPECT_EQ(disc::trackKind(image.layout().tracks[0]), c.firstTrack);
  ASSERT_EQ(image.sessions().size(), c.sessions);
  EXPECT_EQ(image.disc().startLba, c.later ? secondSession() : 0);
  EXPECT_EQ(image.disc().volume.identifier, "PCD_FIXTURE");
  EXPECT_EQ(image.disc().volume.created.size(), 26u) << image.disc().volume.created;
  if (c.sessions == 2) {
    EXPECT_EQ(image.sessions()[0].startLba, 0);
    EXPECT_EQ(image.sessions()[0].pictures, 2u);
    EXPECT_EQ(image.sessions()[1].startLba, secondSession());
  }

  const std::string samples = PCD_SAMPLES, hires = PCD_HIRES;
  std::vector<std::pair<std::string, std::string>> expected = {{"IMG0001.PCD", samples + "/landscape.pcd"},
                                                               {"IMG0002.PCD", samples + "/portrait-cw.pcd"}};
  if (c.later) expected.push_back({"IMG0003.PCD", hires + "/landscape-16base.pcd"});
  ASSERT_EQ(image.pictures().size(), expected.size());
  ASSERT_NE(image.overview(), nullptr);
  std::vector<std::string> missing;
  for (size_t i = 0; i < expected.size(); ++i) {
    const disc::DiscFile& picture = image.pictures()[i];
    EXPECT_EQ(picture.name, expected[i].first);
    if (!image.holds(picture)) {
      missing.push_back(picture.name);
      continue;
    }
    const std::vector<uint8_t> want = fileBytes(expected[i].second);
    const std::unique_ptr<disc::FileSource> source = image.openFile(picture);
    ASSERT_EQ(source->size(), want.size()) << picture.name;
    std::vector<uint8_t> got(want.size());
    ASSERT_TRUE(source->read(0, got.data(), got.size()));
    EXPECT_TRUE(got == want) << picture.name;
    EXPECT_FALSE(source->damage().any()) << picture.name;
  }
  EXPECT_EQ(missing, std::vector<std::string>(c.missing.begin(), c.missing.end()));
  EXPECT_EQ(image.holds(*image.overview()), c.missing.empty());
}

const ImageCase kImages[] = {
    {"single.iso", {"single.iso"}, "ISO image", "MODE1/2048", 1, false, {}},
    {"iso-named.bin", {"iso-named.bin"}, "ISO image", "MODE1/2048", 1, false, {}},
    {"single.bin", {"single.bin"}, "raw image", "MODE2/2352", 1, false, {}},
    {"raw-named.iso", {"raw-named.iso"}, "raw image", "MODE2/2352", 1, false, {}},
    {"single-2448.bin", {"single-2448.bin"}, "raw image", "MODE2/2448", 1, false, {}},
    {"single-2336.bin", {"single-2336.bin"}, "raw image", "MODE2/2336", 1, false, {}},
    {"single-mode1.bin", {"single-mode1.bin"}, "raw image", "MODE1/2352", 1, false, {}},
    {"single.cue", {"single.cue", "single.bin"}, "CUE sheet", "MODE2/2352", 1, false, {}},
    {"single-2336.cue", {"single-2336.cue", "single-2336.bin"}, "CUE sheet", "MODE2/2336", 1, false, {}},
    {"single-mode1.cue", {"single-mode1.cue", "single-mode1.bin"}, "CUE sheet", "MODE1/2352", 1, false, {}},
    {"pregap.cue", {"pregap.cue", "pregap.bin"}, "CUE sheet", "MODE2/2352", 1, false, {}},
    {"two-sessions.cue",
     {"two-sessions.cue", "disc (Track 1).bin", "disc (Track 2).bin"}, "CUE sheet", "MODE2/2352", 2, true, {}},
    {"two-sessions-no-rem.cue",
     {"two-sessions-no-rem.cue", "disc (Track 1).bin", "disc (Track 2).bin"}, "CUE sheet", "MODE2/2352", 2, true, {}},
    {"whole-disc.iso", {"whole-disc.iso"}, "ISO image", "MODE1/2048", 2, true, {}},
    {"clone.ccd", {"clone.ccd", "clone.img"}, "CloneCD sheet", "MODE2/2352", 2, true, {}},
    {"disc (Track 2).bin", {"disc (Track 2).bin"}, "raw image", "MODE2/2352", 1, true, {"IMG0001.PCD", "IMG0002.PCD"}},
    {"session2.iso", {"session2.iso"}, "ISO image", "MODE1/2048", 1, true, {"IMG0001.PCD", "IMG0002.PCD"}},
};
INSTANTIATE_TEST_SUITE_P(Layouts, Images, testing::ValuesIn(kImages),
                         [](const testing::TestParamInfo<ImageCase>& info) {
                           std::string name;
                           for (char c : describe(info.param)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// A Mode 2 sector's header is outside its EDC: damaged headers at session 2's start of a raw
// image that holds both sessions one after the other do not move the session over session 1's.
TEST(Images, DamagedHeadersDoNotMoveASession) {
  for (const size_t damaged : {1, 3, 40}) {
    MemoryFiles files;
    ASSERT_TRUE(files.load(fixtures(), "clone.img"));
    std::vector<uint8_t>& raw = files["clone.img"];
    const size_t first = fileBytes(fixtures() + "/disc (Track 1).bin").size() / 2352;
    // 00:02:00, LBA 0, in each of the first headers of session 2.
    for (size_t i = 0; i < damaged; ++i) {
      raw[(first + i) * 2352 + 12] = 0x00;
      raw[(first + i) * 2352 + 13] = 0x02;
      raw[(first + i) * 2352 + 14] = 0x00;
    }
    disc::DiscImage image;
    bool recognised;
    ASSERT_EQ(image.open(files, "clone.img", recognised), "") << damaged;
    ASSERT_EQ(image.sessions().size(), 2u) << damaged;
    EXPECT_EQ(image.disc().startLba, secondSession()) << damaged;
    EXPECT_EQ(image.pictures().size(), 3u) << damaged;
    EXPECT_EQ(image.losses(), std::vector<std::string>{}) << damaged;
  }
}

// A picture whose image is cut within its first sector is not in the image, as those past
// the cut are; the one before it is, its lost sectors counted.
TEST(Images, APictureCutOffWithinItsFirstSectorIsNotInTheImage) {
  MemoryFiles files;
  ASSERT_TRUE(files.load(fixtures(), "single.bin"));
  disc::DiscImage whole;
  bool recognised;
  ASSERT_EQ(whole.open(files, "single.bin", recognised), "");
  const disc::DiscFile second = whole.pictures()[1];
  files["single.bin"].resize(static_cast<size_t>(second.lba) * 2352 + 1000);
  disc::DiscImage cut;
  ASSERT_EQ(cut.open(files, "single.bin", recognised), "");
  EXPECT_TRUE(cut.holds(cut.pictures()[0]));
  EXPECT_FALSE(cut.holds(cut.pictures()[1]));
  EXPECT_EQ(cut.lacking().compare(0, 11, "IMG0002.PCD"), 0) << cut.lacking();
}

// Files that are no image the reader takes: those whose bytes tell what they are are named,
// with what is not supported; the rest are "not a disc image", for the callers to try as
// image pacs.
TEST(Images, OtherFilesAreNamedWhereTheirBytesTell) {
  const auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  std::vector<uint8_t> nrg(4096), nrgOld(4096), udf(20 * 2048), audio(300 * 2352, 0x11);
  std::memcpy(&nrg[nrg.size() - 12], "NER5", 4);
  std::memcpy(&nrgOld[nrgOld.size() - 8], "NERO", 4);
  std::memcpy(&udf[16 * 2048 + 1], "BEA01", 5);
  std::memcpy(&udf[17 * 2048 + 1], "NSR02", 5);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;  // "" for "not a disc image"
    bool recognised;
  };
  const Case cases[] = {
      {"empty.iso", {}, "an empty file", false},
      {"disc.toc", bytes("// made by a dump\nCD_ROM_XA\nTRACK MODE2_RAW\nDATAFILE \"disc.bin\"\n"),
       "a cdrdao TOC sheet, which is not supported: a CUE sheet of its files is (toc2cue writes one)", true},
      {"disc.nrg", nrg, "a Nero NRG image, which is not supported", true},
      {"old.nrg", nrgOld, "a Nero NRG image, which is not supported", true},
      {"udf.iso", udf, "a UDF image without an ISO 9660 volume, which is not supported", true},
      {"music.bin", audio, "raw sectors without a data sector's sync: audio, which holds no pictures", true},
      {"text.txt", bytes("just text\n"), "", false},
      {"random.cue", std::vector<uint8_t>(5000, 0xA7), "", false},
      {"short.bin", std::vector<uint8_t>(2352 * 3, 0x11), "", false},
  };
  MemoryFiles files;
  ASSERT_TRUE(files.load(PCD_SAMPLES, "landscape.pcd"));
  for (const Case& c : cases) files[c.name] = c.bytes;
  for (const Case& c : cases) {
    disc::DiscImage image;
    bool recognised = false;
    const std::string reason = *c.reason ? c.reason : "not a disc image";
    EXPECT_EQ(image.open(files, c.name, recognised), reason) << c.name;
    EXPECT_EQ(recognised, c.recognised) << c.name;
  }
  disc::DiscImage image;
  bool recognised = true;
  EXPECT_EQ(image.open(files, "landscape.pcd", recognised), "not a disc image");
  EXPECT_FALSE(recognised);
}

}  // namespace
