// Trees no Photo CD writer makes, from the ISO fixture changed in place: each a clear error
// or a name made safe, never a crash; and directory records as the format allows them.
#include <gtest/gtest.h>

#include <cstring>

#include "disc/DiscImage.h"
#include "Iso9660.h"
#include "MemoryFiles.h"

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }
void putBoth32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    p[i] = static_cast<uint8_t>(v >> (8 * i));
    p[7 - i] = static_cast<uint8_t>(v >> (8 * i));
  }
}

// The directory record named name in the image (not a path table's entry: a record's
// extent is stored both ways).
uint8_t* record(std::vector<uint8_t>& iso, const std::string& name) {
  for (size_t at = 33; at + name.size() <= iso.size(); ++at) {
    if (std::memcmp(&iso[at], name.data(), name.size()) != 0 || iso[at - 1] != name.size()) continue;
    uint8_t* r = &iso[at - 33];
    if (r[2] == r[9] && r[3] == r[8] && r[4] == r[7] && r[5] == r[6]) return r;
  }
  return nullptr;
}

std::string openChanged(void (*change)(std::vector<uint8_t>&)) {
  MemoryFiles files;
  EXPECT_TRUE(files.load(fixtures(), "single.iso"));
  change(files["single.iso"]);
  disc::DiscImage image;
  bool recognised;
  return image.open(files, "single.iso", recognised);
}

TEST(Tree, TreesNoPhotoCdHasGiveClearErrors) {
  struct Case {
    const char* what;
    void (*change)(std::vector<uint8_t>&);
    const char* error;
  };
  const Case cases[] = {
      {"no PHOTO_CD folder", [](std::vector<uint8_t>& iso) { std::memcpy(record(iso, "PHOTO_CD") + 33, "PHOTO_XX", 8); },
       "holds no PHOTO_CD/IMAGES folder"},
      {"no IMAGES folder", [](std::vector<uint8_t>& iso) { std::memcpy(record(iso, "IMAGES") + 33, "IMAGEZ", 6); },
       "holds no PHOTO_CD/IMAGES folder"},
      {"IMAGES outside the image", [](std::vector<uint8_t>& iso) { putBoth32(record(iso, "IMAGES") + 2, 0x7FFFFFF0); },
       "its IMAGES folder: a folder whose extent lies outside the image"},
      {"IMAGES is PHOTO_CD",
       [](std::vector<uint8_t>& iso) { putBoth32(record(iso, "IMAGES") + 2, le32(record(iso, "PHOTO_CD") + 2)); },
       "its IMAGES folder contains itself"},
      {"PHOTO_CD is the root",
       [](std::vector<uint8_t>& iso) { putBoth32(record(iso, "PHOTO_CD") + 2, le32(&iso[16 * 2048 + 156 + 2])); },
       "its PHOTO_CD folder is the root folder again"},
      {"a root of length 0", [](std::vector<uint8_t>& iso) { putBoth32(&iso[16 * 2048 + 156 + 10], 0); },
       "its root folder: a folder of length 0"},
      {"a huge IMAGES folder", [](std::vector<uint8_t>& iso) { putBoth32(record(iso, "IMAGES") + 10, 0xFFFFFFF0); },
       "its IMAGES folder: a folder of 4294967280 bytes, more than a Photo CD's"},
      {"no volume descriptor", [](std::vector<uint8_t>& iso) { iso[16 * 2048 + 1] = 'X'; },
       "not a disc image"},
  };
  for (const Case& c : cases) EXPECT_EQ(openChanged(c.change), c.error) << c.what;
}

TEST(Tree, OddBytesInNamesBecomeSafeAndVersionsGo) {
  MemoryFiles files;
  ASSERT_TRUE(files.load(fixtures(), "single.iso"));
  uint8_t* r = record(files["single.iso"], "IMG0001.PCD;1");
  ASSERT_NE(r, nullptr);
  r[33 + 1] = '/';
  r[33 + 5] = 0xE9;
  disc::DiscImage image;
  bool recognised;
  ASSERT_EQ(image.open(files, "single.iso", recognised), "");
  ASSERT_EQ(image.pictures().size(), 2u);
  // In name order: '_' sorts after the letters.
  EXPECT_EQ(image.pictures()[0].name, "IMG0002.PCD");
  EXPECT_EQ(image.pictures()[1].name, "I_G00_1.PCD");
  EXPECT_EQ(image.overview()->name, "OVERVIEW.PCD");
}

// A damaged record of IMAGES: the records after it are found again, and a picture that is
// lost with it is named by the numbers the disc gives (IMG0001 on, the overview's count).
TEST(Tree, ADamagedRecordLosesNoPictureInSilence) {
  struct Case {
    const char* what;
    void (*change)(std::vector<uint8_t>&);
    std::vector<const char*> pictures;
    const char* unfound;
  };
  const Case cases[] = {
      {"a length byte of 255", [](std::vector<uint8_t>& iso) { record(iso, "IMG0001.PCD;1")[0] = 255; },
       {"IMG0001.PCD", "IMG0002.PCD"}, ""},
      {"a name length of 255", [](std::vector<uint8_t>& iso) { record(iso, "IMG0001.PCD;1")[32] = 255; },
       {"IMG0002.PCD"}, "IMG0001.PCD is missing from the disc's tree, whose folder is damaged: the overview has 2 thumbnails"},
      {"an extent whose byte orders disagree", [](std::vector<uint8_t>& iso) { record(iso, "IMG0002.PCD;1")[3] ^= 1; },
       {"IMG0001.PCD"}, "IMG0002.PCD is missing from the disc's tree, whose folder is damaged: the overview has 2 thumbnails"},
      {"an overview that counts more thumbnails than it holds",
       [](std::vector<uint8_t>& iso) { iso[le32(record(iso, "OVERVIEW.PCD;1") + 2) * 2048 + 11] = 40; },
       {"IMG0001.PCD", "IMG0002.PCD"}, ""},
      {"a name changed whole", [](std::vector<uint8_t>& iso) { std::memcpy(record(iso, "IMG0001.PCD;1") + 33, "XMG0001", 7); },
       {"IMG0002.PCD"}, "IMG0001.PCD is missing from the disc's tree: the overview has 2 thumbnails"},
  };
  for (const Case& c : cases) {
    MemoryFiles files;
    ASSERT_TRUE(files.load(fixtures(), "single.iso"));
    c.change(files["single.iso"]);
    disc::DiscImage image;
    bool recognised;
    ASSERT_EQ(image.open(files, "single.iso", recognised), "") << c.what;
    std::vector<std::string> names;
    for (const disc::DiscFile& f : image.pictures())
      if (f.name.compare(0, 3, "IMG") == 0) names.push_back(f.name);
    EXPECT_EQ(names, std::vector<std::string>(c.pictures.begin(), c.pictures.end())) << c.what;
    EXPECT_EQ(image.unfound(), c.unfound) << c.what;
    EXPECT_EQ(image.losses().size(), *c.unfound ? 1u : 0u) << c.what;
  }
}

// A record: length, extent, size, flags, name.
void putRecord(std::vector<uint8_t>& data, size_t at, const std::string& name, uint32_t extent, bool folder) {
  const size_t length = 33 + name.size() + (name.size() % 2 == 0 ? 1 : 0);
  data[at] = static_cast<uint8_t>(length);
  putBoth32(&data[at + 2], extent);
  putBoth32(&data[at + 10], 2048);
  data[at + 25] = folder ? 2 : 0;
  data[at + 32] = static_cast<uint8_t>(name.size());
  std::memcpy(&data[at + 33], name.data(), name.size());
}

TEST(Tree, DirectoryRecordsAsTheFormatLaysThemOut) {
  std::vector<uint8_t> data(3 * 2048);
  putRecord(data, 0, std::string(1, '\0'), 30, true);
  putRecord(data, 34, std::string(1, '\1'), 29, true);
  putRecord(data, 68, "A.PCD;1", 40, false);
  // The rest of sector 0 is zero: the next record starts sector 1.
  putRecord(data, 2048, "B.PCD;1", 41, false);
  // A length byte no record has, then one that runs past the data: both passed over.
  data[2100] = 5;
  putRecord(data, 4096, "SUB", 42, true);
  putRecord(data, 3 * 2048 - 40, "CUT", 43, false);
  data[3 * 2048 - 40] = 60;
  std::vector<disc::DirectoryEntry> entries;
  disc::parseDirectory(data.data(), data.size(), entries);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "A.PCD");
  EXPECT_EQ(entries[0].lba, 40);
  EXPECT_EQ(entries[1].name, "B.PCD");
  EXPECT_EQ(entries[2].name, "SUB");
  EXPECT_TRUE(entries[2].folder);
}

}  // namespace
