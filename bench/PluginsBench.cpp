// B9: a whole 16Base picture through libphotocd against the decoder core's own read, the same
// picture from a disc image, through Qt's QImageReader and the plugin and through gdk-pixbuf's
// loader, and 256-pixel thumbnails through the Qt plugin and the gdk-pixbuf loader (as
// gdk-pixbuf-thumbnailer loads them), all in one process, round after round, each figure the
// median of the rounds with its interquartile range, each ratio the median of the rounds'
// ratios.
//
// plugins_bench PAC DISC [THUMBNAIL_PACS...], DISC a disc image whose IMG0001.PCD is PAC;
// QT_PLUGIN_PATH and GDK_PIXBUF_MODULE_FILE must name the build's plugins (scripts/bench
// sets them).
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Stats.h"
#include "pcd/Image.h"
#include "photocd.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 21;

double since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

std::vector<uint8_t> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The core's own figure: open and read the whole level, bottom-up B, G, R, in keep.
double coreRead(const std::vector<uint8_t>& file, std::vector<uint8_t>& rows) {
  const auto start = Clock::now();
  pcd::MemorySource source(file.data(), file.size());
  pcd::Image image;
  image.open(source, pcd::Level::SixteenBase, pcd::Rendering::Keep);
  const pcd::Rect all{0, 0, static_cast<int16_t>(image.height()), static_cast<int16_t>(image.width() - 1)};
  if (image.read(all, rows.data(), size_t{image.width()} * 3) != pcd::Error::Ok) std::fprintf(stderr, "core read failed\n");
  return since(start);
}

double apiRead(const std::vector<uint8_t>& file, std::vector<uint8_t>& rows, const photocd_layout& layout) {
  const auto start = Clock::now();
  photocd_image* image = photocd_create();
  if (photocd_open_memory(image, file.data(), file.size()) != PHOTOCD_OK ||
      photocd_read_image(image, rows.data(), &layout) != PHOTOCD_OK) {
    std::fprintf(stderr, "C API read failed: %s\n", photocd_message(image));
  }
  photocd_destroy(image);
  return since(start);
}

// The picture opened by path, or by name from the open disc, and read.
double apiReadFrom(const char* path, photocd_disc* disc, std::vector<uint8_t>& rows, const photocd_layout& layout) {
  const auto start = Clock::now();
  photocd_image* image = photocd_create();
  const int opened = disc ? photocd_disc_open_picture(disc, "IMG0001.PCD", image) : photocd_open_path(image, path);
  if (opened != PHOTOCD_OK || photocd_read_image(image, rows.data(), &layout) != PHOTOCD_OK) {
    std::fprintf(stderr, "C API read failed: %s\n", photocd_message(image));
  }
  photocd_destroy(image);
  return since(start);
}

double qtRead(const char* path, QSize scaled = {}) {
  const auto start = Clock::now();
  QImageReader reader(QString::fromLocal8Bit(path));
  if (scaled.isValid()) reader.setScaledSize(scaled);
  if (reader.read().isNull()) std::fprintf(stderr, "Qt read failed: %s\n", qPrintable(reader.errorString()));
  return since(start);
}

// A thumbnail as gdk-pixbuf-thumbnailer loads it, or with no size the whole picture.
double pixbufRead(const char* path, int size = 0) {
  const auto start = Clock::now();
  GError* error = nullptr;
  GdkPixbuf* pixbuf = size > 0 ? gdk_pixbuf_new_from_file_at_scale(path, size, size, TRUE, &error)
                               : gdk_pixbuf_new_from_file(path, &error);
  if (pixbuf == nullptr) {
    std::fprintf(stderr, "gdk-pixbuf failed: %s\n", error->message);
    g_error_free(error);
  } else {
    g_object_unref(pixbuf);
  }
  return since(start);
}

void line(const char* what, const std::vector<double>& times, const char* extra = "") {
  const Timing t = summarise(times);
  std::printf("  %-44s %8.2f ms [%.2f .. %.2f]%s\n", what, t.median, t.lowQuartile, t.highQuartile, extra);
}

void ratio(const char* what, const std::vector<double>& times, const std::vector<double>& base, const char* goal) {
  std::vector<double> ratios;
  for (size_t i = 0; i < times.size(); ++i) ratios.push_back(times[i] / base[i]);
  const Timing t = summarise(ratios);
  std::printf("  %-44s %8.3fx [%.3f .. %.3f]  (goal %s)\n", what, t.median, t.lowQuartile, t.highQuartile, goal);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: plugins_bench PAC DISC [THUMBNAIL_PACS...]\n");
    return 2;
  }
  QGuiApplication application(argc, argv);
  const std::vector<uint8_t> file = readFile(argv[1]);
  photocd_disc* disc = photocd_disc_create();
  if (photocd_disc_open_path(disc, argv[2]) != PHOTOCD_OK) {
    std::fprintf(stderr, "%s: %s\n", argv[2], photocd_disc_message(disc));
    return 1;
  }
  std::vector<uint8_t> rows(size_t{3072} * 2048 * 4);
  const photocd_layout rgb{PHOTOCD_RGB, 8, 0, 3072 * 3}, bgrBottomUp{PHOTOCD_BGR, 8, 1, 3072 * 3};
  std::vector<double> core, apiRgb, apiBgr, apiPath, apiDisc, qt, gdk, qtThumb, gdkThumb;
  for (int round = 0; round < kRounds; ++round) {
    core.push_back(coreRead(file, rows));
    apiRgb.push_back(apiRead(file, rows, rgb));
    apiBgr.push_back(apiRead(file, rows, bgrBottomUp));
    apiPath.push_back(apiReadFrom(argv[1], nullptr, rows, rgb));
    apiDisc.push_back(apiReadFrom(nullptr, disc, rows, rgb));
    qt.push_back(qtRead(argv[1]));
    gdk.push_back(pixbufRead(argv[1]));
    for (int i = argc > 3 ? 3 : 1; i < argc; ++i) {
      qtThumb.push_back(qtRead(argv[i], {256, 171}));
      gdkThumb.push_back(pixbufRead(argv[i], 256));
    }
  }
  std::printf("  16Base, %s, %d rounds:\n", argv[1], kRounds);
  line("core: open and read, bottom-up B,G,R", core);
  line("C API: open from memory, read RGB top-down", apiRgb);
  line("C API: the same as bottom-up B,G,R", apiBgr);
  line("Qt: QImageReader::read() from the file", qt);
  ratio("core's time / C API's (RGB top-down)", core, apiRgb, ">= 0.95x");
  ratio("core's time / C API's (bottom-up B,G,R)", core, apiBgr, ">= 0.95x");
  line("C API: open the file by path, read RGB", apiPath);
  line("gdk-pixbuf: new_from_file() whole", gdk);
  ratio("Qt read / C API's by path", qt, apiPath, "<= 1.1x");
  ratio("gdk-pixbuf's whole read / C API's by path", gdk, apiPath, "<= 1.1x");
  line("C API: the same from a BIN/CUE, by name", apiDisc);
  ratio("disc image's time / the file's", apiDisc, apiPath, "<= 1.10x, as B7's");
  photocd_disc_destroy(disc);
  std::printf("  256-pixel thumbnails, a picture each, over %d files:\n", argc > 3 ? argc - 3 : 1);
  line("Qt: setScaledSize(256 x 171), read()", qtThumb, "  (goal < 10 ms)");
  line("gdk-pixbuf: new_from_file_at_scale(256, 256)", gdkThumb, "  (goal < 10 ms)");
  return 0;
}
