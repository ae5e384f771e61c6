// Discs read through the caller's callbacks (photocd_disc_open_callbacks), as a host without
// file paths reads them: over the disc reader's fixtures held in memory, the same pictures
// and rows as the same image opened by its path; each file a sheet names asked for by the
// name the sheet gives it, beside the sheet; a file the caller lacks named in the failure.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CapiTestSupport.h"

namespace photocd::test {
namespace {

const std::string kFixtures = PHOTOCD_DISC_FIXTURES;

struct DestroyDisc {
  void operator()(photocd_disc* disc) const { photocd_disc_destroy(disc); }
};
using Disc = std::unique_ptr<photocd_disc, DestroyDisc>;

// The caller's files, by the names it knows them by, and the names the library asked for.
class Files {
 public:
  std::map<std::string, std::vector<uint8_t>> bytes;
  std::vector<std::string> asked;
  bool failReads = false;

  int openDisc(photocd_disc* disc, const std::string& name, bool withOpen = true) {
    const photocd_file image = file(name);
    return photocd_disc_open_callbacks(disc, name.c_str(), &image, withOpen ? &Files::open : nullptr, this);
  }

 private:
  struct Context {
    const Files* files;
    const std::vector<uint8_t>* bytes;
  };

  photocd_file file(const std::string& name) {
    contexts_.push_back(std::make_unique<Context>(Context{this, &bytes.at(name)}));
    return photocd_file{&Files::read, bytes.at(name).size(), contexts_.back().get()};
  }

  static int read(void* context, uint64_t offset, void* buffer, size_t length) {
    const Context& c = *static_cast<const Context*>(context);
    if (c.files->failReads || offset + length > c.bytes->size()) return 1;
    std::copy_n(c.bytes->data() + offset, length, static_cast<uint8_t*>(buffer));
    return 0;
  }

  static int open(void* context, const char* name, photocd_file* file) {
    Files& files = *static_cast<Files*>(context);
    files.asked.push_back(name);
    if (!files.bytes.count(name)) return 1;
    *file = files.file(name);
    return 0;
  }

  std::vector<std::unique_ptr<Context>> contexts_;
};

std::vector<std::string> names(photocd_disc* disc) {
  std::vector<std::string> listed;
  for (uint32_t i = 0; i < photocd_disc_count(disc); ++i) {
    photocd_picture picture;
    EXPECT_EQ(photocd_disc_get_picture(disc, i, &picture), PHOTOCD_OK);
    listed.push_back(picture.name);
  }
  return listed;
}

std::vector<uint8_t> rowsOfPicture(photocd_disc* disc, const char* name) {
  Handle image = create();
  EXPECT_EQ(photocd_disc_open_picture(disc, name, image.get()), PHOTOCD_OK) << name << ": " << photocd_message(image.get());
  photocd_info info;
  EXPECT_EQ(photocd_get_info(image.get(), &info), PHOTOCD_OK);
  return readAll(image.get(), photocd_layout{PHOTOCD_RGB, 8, 0, size_t{info.width} * 3});
}

struct CallbackCase {
  const char* image;                 // opened through the callbacks, under its fixture name
  std::vector<const char*> beside;   // the files given with it
  std::vector<std::string> asked;    // the names the open callback is asked for, in order
};

// Each kind of image, read through the callbacks: the pictures its path lists, with the rows
// of the last one, and its sheet's files asked for by their names in the sheet.
TEST(CApiCallbackDisc, ListsAndReadsAsThePathDoes) {
  const CallbackCase cases[] = {
      {"single.iso", {}, {}},
      {"single-2448.bin", {}, {}},
      {"single.cue", {"single.bin"}, {"single.bin"}},
      {"two-sessions.cue", {"disc (Track 1).bin", "disc (Track 2).bin"}, {"disc (Track 1).bin", "disc (Track 2).bin"}},
      {"clone.ccd", {"clone.img", "clone.sub"}, {"clone.img"}},
  };
  for (const CallbackCase& c : cases) {
    Files files;
    files.bytes[c.image] = readFile(kFixtures + "/" + c.image);
    for (const char* name : c.beside) files.bytes[name] = readFile(kFixtures + "/" + name);
    Disc disc(photocd_disc_create());
    ASSERT_EQ(files.openDisc(disc.get(), c.image), PHOTOCD_OK) << c.image << ": " << photocd_disc_message(disc.get());
    EXPECT_EQ(std::vector<std::string>(files.asked.begin(), files.asked.begin() + std::min(files.asked.size(), c.asked.size())),
              c.asked) << c.image;

    Disc byPath(photocd_disc_create());
    ASSERT_EQ(photocd_disc_open_path(byPath.get(), (kFixtures + "/" + c.image).c_str()), PHOTOCD_OK);
    const std::vector<std::string> listed = names(disc.get());
    ASSERT_EQ(listed, names(byPath.get())) << c.image;
    const std::string last = listed.size() > 1 ? listed[listed.size() - 2] : listed.back();  // the overview aside
    EXPECT_TRUE(rowsOfPicture(disc.get(), last.c_str()) == rowsOfPicture(byPath.get(), last.c_str())) << c.image;
  }
}

// A sheet in a folder: its files asked for beside it, in that folder.
TEST(CApiCallbackDisc, SheetFilesAreNamedBesideTheSheet) {
  Files files;
  files.bytes["disc/single.cue"] = readFile(kFixtures + "/single.cue");
  files.bytes["disc/single.bin"] = readFile(kFixtures + "/single.bin");
  Disc disc(photocd_disc_create());
  ASSERT_EQ(files.openDisc(disc.get(), "disc/single.cue"), PHOTOCD_OK) << photocd_disc_message(disc.get());
  ASSERT_FALSE(files.asked.empty());
  EXPECT_EQ(files.asked[0], "disc/single.bin");
  EXPECT_EQ(names(disc.get()).size(), 3u);
}

struct FailingCase {
  const char* name;
  bool withOpen;    // an open callback is given
  bool failReads;   // every read fails
  int status;
  const char* words;  // in the disc's message
};

TEST(CApiCallbackDisc, FilesTheCallerLacksAndFailedReads) {
  const FailingCase cases[] = {
      {"the sheet's BIN not given", true, false, PHOTOCD_ERROR_BAD_DISC,
       "single.cue: line 1: the FILE single.bin cannot be read: not among the files given"},
      {"no open callback", false, false, PHOTOCD_ERROR_BAD_DISC, "the FILE single.bin cannot be read"},
      {"reads that fail", true, true, PHOTOCD_ERROR_NOT_DISC, "single.cue: a read failed"},
  };
  for (const FailingCase& c : cases) {
    Files files;
    files.bytes["single.cue"] = readFile(kFixtures + "/single.cue");
    files.failReads = c.failReads;
    Disc disc(photocd_disc_create());
    EXPECT_EQ(files.openDisc(disc.get(), "single.cue", c.withOpen), c.status) << c.name;
    EXPECT_NE(std::string(photocd_disc_message(disc.get())).find(c.words), std::string::npos)
        << c.name << ": " << photocd_disc_message(disc.get());
    EXPECT_EQ(photocd_disc_count(disc.get()), 0u) << c.name;
  }
  Disc disc(photocd_disc_create());
  const photocd_file none{nullptr, 0, nullptr};
  EXPECT_EQ(photocd_disc_open_callbacks(disc.get(), "x.iso", &none, nullptr, nullptr), PHOTOCD_ERROR_ARGUMENT);
  EXPECT_EQ(photocd_disc_open_callbacks(disc.get(), "x.iso", nullptr, nullptr, nullptr), PHOTOCD_ERROR_ARGUMENT);
  EXPECT_EQ(photocd_disc_open_callbacks(nullptr, "x.iso", &none, nullptr, nullptr), PHOTOCD_ERROR_ARGUMENT);
}

}  // namespace
}  // namespace photocd::test
