// Discs through the C API, over the disc reader's fixtures (tests/disc/make_fixtures.sh): a
// disc's folder and its images list the same pictures, a picture opened by name gives the
// rows of its file, damage is counted and warned of, and bad discs give their statuses.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "CapiTestSupport.h"

namespace photocd::test {
namespace {

const std::string kFixtures = PHOTOCD_DISC_FIXTURES;
const std::string kSamples = PHOTOCD_SAMPLES;

struct DestroyDisc {
  void operator()(photocd_disc* disc) const { photocd_disc_destroy(disc); }
};
using Disc = std::unique_ptr<photocd_disc, DestroyDisc>;

Disc openDisc(const std::string& path) {
  Disc disc(photocd_disc_create());
  EXPECT_EQ(photocd_disc_open_path(disc.get(), path.c_str()), PHOTOCD_OK) << path << ": " << photocd_disc_message(disc.get());
  return disc;
}

struct Listed {
  std::string name;
  uint64_t size;
  bool overview;
  bool operator==(const Listed& other) const {
    return name == other.name && size == other.size && overview == other.overview;
  }
};
void PrintTo(const Listed& l, std::ostream* os) { *os << l.name << " " << l.size << (l.overview ? " overview" : ""); }

std::vector<Listed> listing(photocd_disc* disc) {
  std::vector<Listed> pictures;
  for (uint32_t i = 0; i < photocd_disc_count(disc); ++i) {
    photocd_picture picture;
    EXPECT_EQ(photocd_disc_get_picture(disc, i, &picture), PHOTOCD_OK);
    pictures.push_back({picture.name, picture.size, picture.overview != 0});
  }
  return pictures;
}

std::vector<uint8_t> rowsOf(photocd_image* image) {
  photocd_info info;
  EXPECT_EQ(photocd_get_info(image, &info), PHOTOCD_OK) << photocd_message(image);
  return readAll(image, photocd_layout{PHOTOCD_RGB, 8, 0, size_t{info.width} * 3});
}

std::vector<uint8_t> rowsOfFile(const std::string& path) {
  Handle image = create();
  EXPECT_EQ(photocd_open_path(image.get(), path.c_str()), PHOTOCD_OK);
  return rowsOf(image.get());
}

uint64_t fileSize(const std::string& path) { return readFile(path).size(); }

// The disc's folder from its root, its PHOTO_CD and its IMAGES folder, and each kind of image
// of the same disc: the same pictures, in the same order, the overview last.
TEST(CApiDisc, FolderAndImagesListTheSamePictures) {
  const std::vector<Listed> want = {{"IMG0001.PCD", fileSize(kSamples + "/landscape.pcd"), false},
                                    {"IMG0002.PCD", fileSize(kSamples + "/portrait-cw.pcd"), false},
                                    {"OVERVIEW.PCD", fileSize(kFixtures + "/one/PHOTO_CD/OVERVIEW.PCD"), true}};
  for (const char* disc : {"one", "one/PHOTO_CD", "one/PHOTO_CD/IMAGES/", "single.iso", "single.bin", "single.cue",
                           "single-2336.cue", "single-2448.bin", "single-mode1.cue", "raw-named.iso", "pregap.cue"}) {
    EXPECT_EQ(listing(openDisc(kFixtures + "/" + disc).get()), want) << disc;
  }
  // A disc image in memory.
  const std::vector<uint8_t> bin = readFile(kFixtures + "/single.bin");
  Disc disc(photocd_disc_create());
  ASSERT_EQ(photocd_disc_open_memory(disc.get(), bin.data(), bin.size()), PHOTOCD_OK) << photocd_disc_message(disc.get());
  EXPECT_EQ(listing(disc.get()), want);
  EXPECT_STREQ(photocd_disc_warning(disc.get()), "");
}

// The last session is the disc; an image of a later session alone lists what it holds and
// names what it lacks.
TEST(CApiDisc, SessionsAsTheConverterReadsThem) {
  for (const char* image : {"two-sessions.cue", "clone.ccd", "whole-disc.iso"}) {
    const std::vector<Listed> pictures = listing(openDisc(kFixtures + "/" + image).get());
    ASSERT_EQ(pictures.size(), 4u) << image;
    EXPECT_EQ(pictures[2].name, "IMG0003.PCD");
    EXPECT_TRUE(pictures[3].overview);
  }
  const Disc later = openDisc(kFixtures + "/session2.iso");
  const std::vector<Listed> pictures = listing(later.get());
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].name, "IMG0003.PCD");
  EXPECT_STREQ(photocd_disc_warning(later.get()),
               "IMG0001.PCD, IMG0002.PCD and OVERVIEW.PCD are not in this image (an earlier session's, or past its end)");
}

// A picture opened by name, letter case aside, from a folder, a raw image, a sheet and memory:
// the rows of its own file, at 16Base too, and still after the disc is destroyed.
TEST(CApiDisc, OpenedByNameGivesTheRowsOfItsFile) {
  const std::vector<uint8_t> portrait = rowsOfFile(kSamples + "/portrait-cw.pcd");
  const std::vector<uint8_t> bin = readFile(kFixtures + "/single-2448.bin");
  for (const char* path : {"one", "single-2448.bin", "memory"}) {
    Disc disc(photocd_disc_create());
    const int opened = std::strcmp(path, "memory") == 0 ? photocd_disc_open_memory(disc.get(), bin.data(), bin.size())
                                                        : photocd_disc_open_path(disc.get(), (kFixtures + "/" + path).c_str());
    ASSERT_EQ(opened, PHOTOCD_OK) << path;
    Handle image = create();
    ASSERT_EQ(photocd_disc_open_picture(disc.get(), "img0002.pcd", image.get()), PHOTOCD_OK)
        << path << ": " << photocd_message(image.get());
    disc.reset();
    EXPECT_TRUE(rowsOf(image.get()) == portrait) << path;
    EXPECT_STREQ(photocd_warning(image.get()), "");
  }
  const Disc sessions = openDisc(kFixtures + "/two-sessions.cue");
  Handle image = create();
  ASSERT_EQ(photocd_disc_open_picture(sessions.get(), "IMG0003.PCD", image.get()), PHOTOCD_OK);
  const std::vector<uint8_t> rows = rowsOf(image.get());
  EXPECT_EQ(rows.size(), size_t{3072} * 2048 * 3);
  EXPECT_TRUE(rows == rowsOfFile(std::string(PHOTOCD_TEST_DATA) + "/hires/landscape-16base.pcd"));
  ASSERT_EQ(photocd_disc_open_picture(sessions.get(), "OVERVIEW.PCD", image.get()), PHOTOCD_OK);
  photocd_info info;
  ASSERT_EQ(photocd_get_info(image.get(), &info), PHOTOCD_OK);
  EXPECT_EQ(info.thumbnails, 2);
}

// The disc's overview, opened from the disc or by its path in the disc's folder, turns each
// thumbnail as the picture of its number is turned: the sheet of the overview file opened
// alone and given those rotations, square cells where the stored one has 3:2 ones. Alone, or
// in a folder that is no disc's, it stays as stored.
TEST(CApiDisc, TheOverviewTurnsItsThumbnailsAsTheDiscsPictures) {
  Handle portrait = create();
  ASSERT_EQ(photocd_open_path(portrait.get(), (kSamples + "/portrait-cw.pcd").c_str()), PHOTOCD_OK);
  photocd_info info;
  ASSERT_EQ(photocd_get_info(portrait.get(), &info), PHOTOCD_OK);
  ASSERT_EQ(info.rotation & 1, 1);
  const std::string overview = kFixtures + "/one/PHOTO_CD/OVERVIEW.PCD";
  Handle alone = create();
  ASSERT_EQ(photocd_open_path(alone.get(), overview.c_str()), PHOTOCD_OK);
  const std::vector<uint8_t> stored = rowsOf(alone.get());
  const int rotations[] = {0, info.rotation};
  ASSERT_EQ(photocd_set_thumbnail_rotations(alone.get(), rotations, 2), PHOTOCD_OK);
  const std::vector<uint8_t> turned = rowsOf(alone.get());
  ASSERT_FALSE(turned.empty());
  EXPECT_NE(turned.size(), stored.size());
  const std::vector<uint8_t> bin = readFile(kFixtures + "/single.bin");
  for (const char* path : {"one", "one/PHOTO_CD/IMAGES", "single.cue", "memory", "on disc"}) {
    Handle image = create();
    if (std::strcmp(path, "on disc") == 0) {
      ASSERT_EQ(photocd_open_path_on_disc(image.get(), overview.c_str()), PHOTOCD_OK) << photocd_message(image.get());
    } else {
      Disc disc(photocd_disc_create());
      ASSERT_EQ(std::strcmp(path, "memory") == 0 ? photocd_disc_open_memory(disc.get(), bin.data(), bin.size())
                                                 : photocd_disc_open_path(disc.get(), (kFixtures + "/" + path).c_str()),
                PHOTOCD_OK) << path;
      ASSERT_EQ(photocd_disc_open_picture(disc.get(), "OVERVIEW.PCD", image.get()), PHOTOCD_OK) << path;
    }
    EXPECT_TRUE(rowsOf(image.get()) == turned) << path;
  }
  // The same file outside a disc's folder, and an image pac, open as photocd_open_path opens them.
  std::string folder = ::testing::TempDir() + "photocd-overview-XXXXXX";
  ASSERT_NE(mkdtemp(&folder[0]), nullptr);
  const std::string copy = folder + "/OVERVIEW.PCD";
  std::ofstream(copy, std::ios::binary).write(reinterpret_cast<const char*>(readFile(overview).data()),
                                              static_cast<std::streamsize>(readFile(overview).size()));
  Handle image = create();
  ASSERT_EQ(photocd_open_path_on_disc(image.get(), copy.c_str()), PHOTOCD_OK);
  EXPECT_TRUE(rowsOf(image.get()) == stored);
  std::remove(copy.c_str());
  rmdir(folder.c_str());
  ASSERT_EQ(photocd_open_path_on_disc(image.get(), (kFixtures + "/one/PHOTO_CD/IMAGES/IMG0002.PCD").c_str()), PHOTOCD_OK);
  EXPECT_TRUE(rowsOf(image.get()) == rowsOf(portrait.get()));
  EXPECT_EQ(photocd_open_path_on_disc(image.get(), (kFixtures + "/none.pcd").c_str()), PHOTOCD_ERROR_UNREADABLE);
}

// Where the sample's bytes start in the ISO, in sectors: the same sector in a raw image.
size_t sectorOf(const std::vector<uint8_t>& iso, const std::vector<uint8_t>& pac) {
  const auto found = std::search(iso.begin(), iso.end(), pac.begin(), pac.begin() + 8192);
  EXPECT_NE(found, iso.end());
  return static_cast<size_t>(found - iso.begin()) / 2048;
}

// A wrong byte mended, a zeroed sector lost: counted for the picture alone, and warned of by
// the image that reads it.
TEST(CApiDisc, DamagedSectorsAreCountedAndWarnedOf) {
  std::vector<uint8_t> bin = readFile(kFixtures + "/single.bin");
  const size_t first = sectorOf(readFile(kFixtures + "/single.iso"), readFile(kSamples + "/landscape.pcd"));
  // Two sectors of Base, which a read at the sample's highest level takes.
  constexpr size_t kRaw = 2352, kUserData = 24, kBase = 0x30000 / 2048;  // Mode 2 Form 1
  bin[(first + kBase + 5) * kRaw + kUserData + 100] ^= 0x5A;
  std::memset(&bin[(first + kBase + 9) * kRaw], 0, kRaw);
  Disc disc(photocd_disc_create());
  ASSERT_EQ(photocd_disc_open_memory(disc.get(), bin.data(), bin.size()), PHOTOCD_OK);
  photocd_damage damage;
  ASSERT_EQ(photocd_disc_check_picture(disc.get(), 0, &damage), PHOTOCD_OK);
  EXPECT_EQ(damage.mended, 1u);
  EXPECT_EQ(damage.lost, 1u);
  EXPECT_EQ(damage.form2, 0u);
  ASSERT_EQ(photocd_disc_check_picture(disc.get(), 1, &damage), PHOTOCD_OK);
  EXPECT_EQ(damage.mended + damage.lost + damage.form2, 0u);
  // A folder's files: nothing to count.
  ASSERT_EQ(photocd_disc_check_picture(openDisc(kFixtures + "/one").get(), 0, &damage), PHOTOCD_OK);
  EXPECT_EQ(damage.mended + damage.lost + damage.form2, 0u);

  Handle image = create();
  ASSERT_EQ(photocd_disc_open_picture(disc.get(), "IMG0001.PCD", image.get()), PHOTOCD_OK);
  EXPECT_FALSE(rowsOf(image.get()).empty());
  EXPECT_EQ(std::string(photocd_warning(image.get())).rfind("the disc image's sectors: 1 mended, 1 lost", 0), 0u)
      << photocd_warning(image.get());
}

struct BadDisc {
  const char* name;
  std::string path;  // or, when empty, bytes opened from memory
  std::vector<uint8_t> bytes;
  int status;
  const char* words;  // in the disc's message
};

std::string writeFile(const std::string& name, const std::string& text) {
  const std::string path = testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::vector<uint8_t> prefixOf(const std::string& path, size_t bytes) {
  std::vector<uint8_t> file = readFile(path);
  file.resize(std::min(bytes, file.size()));
  return file;
}

TEST(CApiDisc, BadDiscsGiveTheirStatus) {
  const std::string empty = testing::TempDir() + "empty-disc-folder";
  ASSERT_EQ(std::system(("mkdir -p '" + empty + "'").c_str()), 0);
  const BadDisc cases[] = {
      {"missing", kFixtures + "/none.cue", {}, PHOTOCD_ERROR_UNREADABLE, "none.cue: unreadable: No such file or directory"},
      {"an image pac", kSamples + "/landscape.pcd", {}, PHOTOCD_ERROR_NOT_DISC, "landscape.pcd: not a disc image"},
      {"a folder without pacs", empty, {}, PHOTOCD_ERROR_NOT_DISC, "a folder that holds no image pac"},
      {"a sheet whose BIN is missing", writeFile("lost.cue", "FILE \"lost.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"),
       {}, PHOTOCD_ERROR_BAD_DISC, "lost.bin cannot be read: No such file or directory"},
      {"no bytes", "", {}, PHOTOCD_ERROR_NOT_DISC, "an empty file"},
      {"an ISO cut after its descriptors", "", prefixOf(kFixtures + "/single.iso", 18 * 2048), PHOTOCD_ERROR_BAD_DISC,
       "its root folder: a folder whose extent lies outside the image"},
      {"a sheet in memory", "", prefixOf(kFixtures + "/single.cue", 1000), PHOTOCD_ERROR_BAD_DISC,
       "line 1: the FILE single.bin cannot be read: not in memory"},
  };
  for (const BadDisc& c : cases) {
    Disc disc(photocd_disc_create());
    const int status = c.path.empty() ? photocd_disc_open_memory(disc.get(), c.bytes.data(), c.bytes.size())
                                      : photocd_disc_open_path(disc.get(), c.path.c_str());
    EXPECT_EQ(status, c.status) << c.name << ": " << photocd_disc_message(disc.get());
    const std::string words = photocd_disc_message(disc.get());
    EXPECT_NE(words.find(c.words), std::string::npos) << c.name << ": " << words;
    EXPECT_EQ(photocd_disc_count(disc.get()), 0u) << c.name;
  }
}

// A sheet's bytes come back in the message: its terminal commands escaped, a long name cut in
// its middle, the reason at the end kept.
TEST(CApiDisc, MessagesShowASheetsBytesEscaped) {
  const std::string sheet = "FILE \"\x1B]0;owned\x07\x1B[2J" + std::string(500000, 'A') +
                            ".bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n";
  Disc disc(photocd_disc_create());
  EXPECT_EQ(photocd_disc_open_memory(disc.get(), sheet.data(), sheet.size()), PHOTOCD_ERROR_BAD_DISC);
  const std::string words = photocd_disc_message(disc.get());
  EXPECT_LE(words.size(), 2048u);
  EXPECT_TRUE(std::none_of(words.begin(), words.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
      << words;
  EXPECT_NE(words.find("\\x1B]0;owned\\x07\\x1B[2JAAA"), std::string::npos) << words;
  EXPECT_NE(words.find("AAA.bin cannot be read: not in memory"), std::string::npos) << words;
}

TEST(CApiDisc, NoSuchPictureAndBadArguments) {
  const Disc disc = openDisc(kFixtures + "/single.iso");
  Handle image = create();
  ASSERT_EQ(photocd_disc_open_picture(disc.get(), "IMG0001.PCD", image.get()), PHOTOCD_OK);
  EXPECT_EQ(photocd_disc_open_picture(disc.get(), "IMG0009.PCD", image.get()), PHOTOCD_ERROR_NO_PICTURE);
  EXPECT_STREQ(photocd_message(image.get()), "no picture named IMG0009.PCD on the disc");
  EXPECT_STREQ(photocd_disc_message(disc.get()), "no picture named IMG0009.PCD on the disc");
  photocd_info info;
  EXPECT_EQ(photocd_get_info(image.get(), &info), PHOTOCD_ERROR_NOT_OPEN);  // the earlier picture closed

  photocd_picture picture;
  photocd_damage damage;
  EXPECT_EQ(photocd_disc_get_picture(disc.get(), 3, &picture), PHOTOCD_ERROR_NO_PICTURE);
  EXPECT_STREQ(photocd_disc_message(disc.get()), "picture 3 of 3");
  EXPECT_EQ(photocd_disc_check_picture(disc.get(), 3, &damage), PHOTOCD_ERROR_NO_PICTURE);
  EXPECT_EQ(photocd_disc_get_picture(disc.get(), 0, nullptr), PHOTOCD_ERROR_ARGUMENT);
  EXPECT_EQ(photocd_disc_open_picture(disc.get(), nullptr, image.get()), PHOTOCD_ERROR_ARGUMENT);
  EXPECT_EQ(photocd_disc_open_picture(disc.get(), "IMG0001.PCD", nullptr), PHOTOCD_ERROR_ARGUMENT);
  EXPECT_EQ(photocd_disc_open_path(nullptr, "x"), PHOTOCD_ERROR_ARGUMENT);
  EXPECT_EQ(photocd_disc_open_memory(disc.get(), nullptr, 1), PHOTOCD_ERROR_ARGUMENT);
  EXPECT_EQ(photocd_disc_count(nullptr), 0u);
  EXPECT_STREQ(photocd_disc_message(nullptr), "");
  // A closed disc lists nothing.
  Disc closed(photocd_disc_create());
  EXPECT_EQ(photocd_disc_count(closed.get()), 0u);
  EXPECT_EQ(photocd_disc_open_picture(closed.get(), "IMG0001.PCD", image.get()), PHOTOCD_ERROR_NO_PICTURE);
}

}  // namespace
}  // namespace photocd::test
