// The loader module through GdkPixbufLoader, fed as a program feeds it, in pieces: what it
// refuses from the first sectors, the thumbnail it draws before the rest of the file is in,
// and the reader's warning as the pixbuf's option.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "photocd.h"

namespace {

const std::string kSamples = PHOTOCD_SAMPLES;
const std::string kHires = std::string(PHOTOCD_TEST_DATA) + "/hires";
constexpr size_t kPiece = 65536;

std::vector<guchar> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<guchar>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Loader {
  GError* error = nullptr;
  GdkPixbufLoader* loader;
  Loader() : loader(gdk_pixbuf_loader_new_with_type("photocd", &error)) {}
  ~Loader() {
    if (loader != nullptr) {
      gdk_pixbuf_loader_close(loader, nullptr);
      g_object_unref(loader);
    }
    if (error != nullptr) g_error_free(error);
  }
  bool write(const guchar* data, size_t size) { return gdk_pixbuf_loader_write(loader, data, size, &error) != FALSE; }
  // The bytes in pieces, as gdk-pixbuf reads a file; how many were written when the pixbuf
  // was first there, or 0.
  size_t feed(const std::vector<guchar>& bytes) {
    size_t preparedAt = 0;
    for (size_t at = 0; at < bytes.size(); at += kPiece) {
      if (!write(bytes.data() + at, std::min(kPiece, bytes.size() - at))) return preparedAt;
      if (preparedAt == 0 && gdk_pixbuf_loader_get_pixbuf(loader) != nullptr) preparedAt = std::min(at + kPiece, bytes.size());
    }
    return preparedAt;
  }
  bool close() { return gdk_pixbuf_loader_close(loader, &error) != FALSE; }
  GdkPixbuf* pixbuf() const { return gdk_pixbuf_loader_get_pixbuf(loader); }
};

// A thumbnail's size is drawn from the stored levels as soon as they are in, long before the
// end of a 16Base file; a size only a coded level covers waits for the end.
TEST(GdkPixbufLoader, AThumbnailFromTheStoredLevelsAlone) {
  const std::vector<guchar> file = readFile(kHires + "/landscape-16base.pcd");
  const struct {
    int width, height;
    bool early;
  } cases[] = {{256, 171, true}, {768, 512, true}, {1536, 1024, false}, {3072, 2048, false}};
  for (const auto& c : cases) {
    Loader load;
    ASSERT_NE(load.loader, nullptr) << load.error->message;
    gdk_pixbuf_loader_set_size(load.loader, c.width, c.height);
    const size_t preparedAt = load.feed(file);
    ASSERT_TRUE(load.close()) << load.error->message;
    if (c.early) {
      EXPECT_GT(preparedAt, 0u) << c.width;
      EXPECT_LE(preparedAt, 786432 + kPiece) << c.width;
    } else {
      EXPECT_EQ(preparedAt, 0u) << c.width;
    }
    ASSERT_NE(load.pixbuf(), nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(load.pixbuf()), c.width);
    EXPECT_EQ(gdk_pixbuf_get_height(load.pixbuf()), c.height);
  }
}

// The size alone, as file managers ask for it, from the header: upright at the highest level
// it names.
TEST(GdkPixbufLoader, TheSizeAloneFromTheHeader) {
  const struct {
    std::string path;
    int width, height;
  } cases[] = {{kHires + "/landscape-16base.pcd", 3072, 2048}, {kHires + "/portrait-16base.pcd", 2048, 3072},
               {kSamples + "/portrait-cw.pcd", 2048, 3072}};
  for (const auto& c : cases) {
    int width = 0, height = 0;
    GdkPixbufFormat* format = gdk_pixbuf_get_file_info(c.path.c_str(), &width, &height);
    ASSERT_NE(format, nullptr) << c.path;
    gchar* name = gdk_pixbuf_format_get_name(format);
    EXPECT_STREQ(name, "photocd");
    g_free(name);
    EXPECT_EQ(width, c.width) << c.path;
    EXPECT_EQ(height, c.height) << c.path;
  }
}

// What is neither a pac nor an overview fails at the first piece that shows it.
TEST(GdkPixbufLoader, RefusedFromTheFirstSectors) {
  std::vector<guchar> pac = readFile(kSamples + "/landscape.pcd");
  pac[2048] = 'X';
  const struct {
    const char* what;
    std::vector<guchar> first;
  } cases[] = {{"zeros", std::vector<guchar>(2055, 0)},
               {"text", std::vector<guchar>(4096, 'a')},
               {"another signature", std::vector<guchar>(pac.begin(), pac.begin() + 4096)}};
  for (const auto& c : cases) {
    Loader load;
    ASSERT_NE(load.loader, nullptr);
    EXPECT_FALSE(load.write(c.first.data(), c.first.size())) << c.what;
    ASSERT_NE(load.error, nullptr) << c.what;
    EXPECT_TRUE(g_error_matches(load.error, GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_UNKNOWN_TYPE)) << c.what;
    EXPECT_STREQ(load.error->message, "Photo CD: neither an image pac nor a disc's overview") << c.what;
  }
}

// The library's warning of a file, read whole as the loader reads it.
std::string libraryWarning(const std::vector<guchar>& bytes) {
  photocd_image* image = photocd_create();
  std::string warning;
  photocd_info info;
  if (photocd_open_memory(image, bytes.data(), bytes.size()) == PHOTOCD_OK && photocd_get_info(image, &info) == PHOTOCD_OK) {
    std::vector<guchar> rows(size_t{info.width} * info.height * 3);
    const photocd_layout layout{PHOTOCD_RGB, 8, 0, size_t{info.width} * 3};
    if (photocd_read_image(image, rows.data(), &layout) == PHOTOCD_OK) warning = photocd_warning(image);
  }
  photocd_destroy(image);
  return warning;
}

// A 16Base file cut in its 16Base rows, and one cut before its coded levels, warn through the
// pixbuf's option as the library warns of them; a whole file and a thumbnail drawn from the
// stored levels carry none.
TEST(GdkPixbufLoader, TheWarningAsAnOption) {
  const std::vector<guchar> file = readFile(kHires + "/landscape-16base.pcd");
  const struct {
    const char* what;
    size_t size;
    int width;  // 0: the whole picture
    bool warns;
  } cases[] = {{"whole", file.size(), 0, false},
               {"cut in 16Base", file.size() - 500000, 0, true},
               {"cut after the stored levels", 800000, 0, true},
               {"cut in 16Base, a thumbnail", file.size() - 500000, 256, false}};
  for (const auto& c : cases) {
    const std::vector<guchar> bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(c.size));
    Loader load;
    ASSERT_NE(load.loader, nullptr);
    if (c.width != 0) gdk_pixbuf_loader_set_size(load.loader, c.width, c.width * 2 / 3);
    load.feed(bytes);
    ASSERT_TRUE(load.close()) << c.what << ": " << load.error->message;
    ASSERT_NE(load.pixbuf(), nullptr) << c.what;
    const gchar* option = gdk_pixbuf_get_option(load.pixbuf(), "photocd-warning");
    if (!c.warns) {
      EXPECT_EQ(option, nullptr) << c.what << ": " << option;
      continue;
    }
    const std::string want = libraryWarning(bytes);
    ASSERT_FALSE(want.empty()) << c.what;
    ASSERT_NE(option, nullptr) << c.what;
    EXPECT_EQ(option, want) << c.what;
  }
}

}  // namespace
