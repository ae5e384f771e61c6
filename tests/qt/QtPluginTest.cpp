// The Qt image plugin as Qt programs use it: QImageReader over the plugin that QT_PLUGIN_PATH
// finds in the build, on the offscreen platform; compared with the C library's own rows.
#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QDir>
#include <QPluginLoader>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "photocd.h"

namespace {

const QString kSamples = QStringLiteral(PHOTOCD_SAMPLES);
const QString kFixtures = QStringLiteral(PHOTOCD_DISC_FIXTURES);
const QString kHires = QStringLiteral(PHOTOCD_TEST_DATA) + "/hires";

// The library's ICC profile of its default space, sRGB.
QByteArray libraryProfile() {
  photocd_image* image = photocd_create();
  const void* profile = nullptr;
  size_t size = 0;
  const QByteArray bytes = photocd_get_icc_profile(image, &profile, &size) == PHOTOCD_OK
                               ? QByteArray(static_cast<const char*>(profile), static_cast<qsizetype>(size))
                               : QByteArray();
  photocd_destroy(image);
  return bytes;
}

// The C library's picture at the level (or thumbnail), as a QImage of the format (the
// plugin's by default) whose rows the layout describes, in the library's colour space (which
// QImage's == compares too).
QImage libraryPicture(const QString& path, int level, int thumbnail = -1, QImage::Format format = QImage::Format_RGB888,
                      photocd_layout layout = {PHOTOCD_RGB, 8, 0, 0}) {
  photocd_image* image = photocd_create();
  QImage picture;
  photocd_info info;
  if (photocd_open_path(image, QFile::encodeName(path).constData()) == PHOTOCD_OK &&
      photocd_set_level(image, level) == PHOTOCD_OK && photocd_select_thumbnail(image, thumbnail) == PHOTOCD_OK &&
      photocd_get_info(image, &info) == PHOTOCD_OK) {
    picture = QImage(static_cast<int>(info.width), static_cast<int>(info.height), format);
    layout.stride = static_cast<size_t>(picture.bytesPerLine());
    if (photocd_read_image(image, picture.bits(), &layout) != PHOTOCD_OK) picture = QImage();
    picture.setColorSpace(QColorSpace::fromIccProfile(libraryProfile()));
  }
  photocd_destroy(image);
  return picture;
}

// A disc's overview of three flat thumbnails, as their stored Y, C1, C2 bytes.
QByteArray overviewFile(int count) {
  QByteArray file(10240, '\0');
  file.replace(0, 7, "PCD_OPA");
  file[10] = 0;
  file[11] = static_cast<char>(count);
  const unsigned char colours[3][3] = {{100, 156, 137}, {150, 210, 137}, {60, 156, 200}};
  for (const auto& colour : colours) {
    const QByteArray pair = QByteArray(384, static_cast<char>(colour[0])) + QByteArray(96, static_cast<char>(colour[1])) +
                            QByteArray(96, static_cast<char>(colour[2]));
    for (int k = 0; k < 64; ++k) file += pair;
  }
  return file;
}

// Messages of the category photocd.imageio while the object lives.
struct Warnings {
  static QStringList& texts() {
    static QStringList seen;
    return seen;
  }
  static void collect(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (qstrcmp(context.category, "photocd.imageio") == 0) texts() << text;
  }
  Warnings() : previous(qInstallMessageHandler(collect)) { texts().clear(); }
  ~Warnings() { qInstallMessageHandler(previous); }
  QtMessageHandler previous;
};

// The plugin's handler for a device, as a program that drives handlers itself gets it.
std::unique_ptr<QImageIOHandler> handlerFor(QIODevice* device) {
  for (const QString& folder : QCoreApplication::libraryPaths()) {
    const QDir formats(folder + "/imageformats");
    for (const QString& file : formats.entryList(QDir::Files)) {
      QPluginLoader loader(formats.filePath(file));
      auto* plugin = qobject_cast<QImageIOPlugin*>(loader.instance());
      if (plugin != nullptr && (plugin->capabilities(device, "pcd") & QImageIOPlugin::CanRead)) {
        return std::unique_ptr<QImageIOHandler>(plugin->create(device, "pcd"));
      }
    }
  }
  return nullptr;
}

TEST(QtPlugin, IsFoundForTheFormatAndItsType) {
  EXPECT_TRUE(QImageReader::supportedImageFormats().contains("pcd"));
  EXPECT_TRUE(QImageReader::supportedMimeTypes().contains("image/x-photo-cd"));
}

// The whole picture: 16Base, upright, the library's rows in its default rendering (keep).
TEST(QtPlugin, ReadsTheWholePictureUpright) {
  for (const char* name : {"landscape.pcd", "portrait-ccw.pcd"}) {
    const QString path = kSamples + "/" + name;
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "pcd");
    const QSize announced = reader.size();
    QImage image;
    ASSERT_TRUE(reader.read(&image)) << qPrintable(reader.errorString());
    EXPECT_EQ(image.size(), announced);
    EXPECT_EQ(image.size(), std::strcmp(name, "landscape.pcd") == 0 ? QSize(3072, 2048) : QSize(2048, 3072));
    EXPECT_TRUE(image == libraryPicture(path, PHOTOCD_LEVEL_16BASE)) << name;
  }
}

// The format the handler's ImageFormat option asks for, 8 or 16 bits a sample, read straight
// into the image, and into the caller's own where it has the size and format; a format it
// cannot read leaves the one set.
TEST(QtPlugin, ReadsTheFormatAskedStraightIntoTheImage) {
  const QString path = kSamples + "/portrait-ccw.pcd";
  const struct {
    QImage::Format format;
    photocd_layout layout;
  } cases[] = {{QImage::Format_BGR888, {PHOTOCD_BGR, 8, 0, 0}},  {QImage::Format_RGBX8888, {PHOTOCD_RGBA, 8, 0, 0}},
               {QImage::Format_RGBA8888, {PHOTOCD_RGBA, 8, 0, 0}}, {QImage::Format_RGBX64, {PHOTOCD_RGBA, 16, 0, 0}},
               {QImage::Format_RGBA64, {PHOTOCD_RGBA, 16, 0, 0}}, {QImage::Format_RGB888, {PHOTOCD_RGB, 8, 0, 0}}};
  for (const auto& c : cases) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::unique_ptr<QImageIOHandler> handler = handlerFor(&file);
    ASSERT_TRUE(handler != nullptr);
    handler->setOption(QImageIOHandler::ImageFormat, c.format);
    handler->setOption(QImageIOHandler::ImageFormat, QImage::Format_Indexed8);
    EXPECT_EQ(handler->option(QImageIOHandler::ImageFormat).toInt(), c.format);
    handler->setOption(QImageIOHandler::ScaledSize, QSize(512, 768));  // Base, as stored
    QImage image(512, 768, c.format);
    const uchar* own = image.constBits();
    ASSERT_TRUE(handler->read(&image));
    EXPECT_EQ(image.constBits(), own) << "the caller's image";
    EXPECT_EQ(image.format(), c.format);
    EXPECT_TRUE(image == libraryPicture(path, PHOTOCD_LEVEL_BASE, -1, c.format, c.layout)) << c.format;
  }
}

// A scaled size reads the smallest level that covers it and gives exactly that size: the
// level's own rows when they are of it, the level's rows scaled otherwise.
TEST(QtPlugin, ScaledSizeReadsTheSmallestLevelThatCovers) {
  const QString path = kSamples + "/landscape.pcd";
  const struct {
    QSize asked;
    int level;
  } cases[] = {{{768, 512}, PHOTOCD_LEVEL_BASE}, {{256, 171}, PHOTOCD_LEVEL_BASE4}, {{100, 60}, PHOTOCD_LEVEL_BASE16},
               {{1000, 500}, PHOTOCD_LEVEL_4BASE}};
  for (const auto& c : cases) {
    QImageReader reader(path);
    reader.setScaledSize(c.asked);
    const QImage image = reader.read();
    ASSERT_EQ(image.size(), c.asked);
    const QImage level = libraryPicture(path, c.level);
    const QImage expected = level.size() == c.asked ? level : level.scaled(c.asked, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_TRUE(image == expected) << c.asked.width() << " x " << c.asked.height();
  }
}

// The rows are sRGB, and the image says so with the library's profile, which Qt reads as
// sRGB's primaries and curve.
TEST(QtPlugin, TheColourSpaceIsTheProfiles) {
  QImageReader reader(kSamples + "/portrait-cw.pcd");
  reader.setScaledSize({384, 256});
  const QImage image = reader.read();
  ASSERT_FALSE(image.isNull());
  ASSERT_TRUE(image.colorSpace().isValid());
  EXPECT_EQ(image.colorSpace().iccProfile(), libraryProfile());
  EXPECT_EQ(image.colorSpace().primaries(), QColorSpace::Primaries::SRgb);
  EXPECT_EQ(image.colorSpace().transferFunction(), QColorSpace::TransferFunction::SRgb);
}

TEST(QtPlugin, TextsCarryTheScansFacts) {
  QImageReader reader(kSamples + "/landscape.pcd");
  reader.setScaledSize({192, 128});
  const QImage image = reader.read();
  EXPECT_EQ(image.text("Creation Time"), "2026-01-01T00:00:00Z");
  EXPECT_EQ(image.text("Product Type"), "TEST CARD");
  // Every fact of the header, by pcd2bmp --info --json's names.
  EXPECT_EQ(image.text("photocd:medium"), "8");
  EXPECT_EQ(image.text("photocd:created"), "2026-01-01T00:00:00Z");
  EXPECT_EQ(image.text("photocd:scene_balance"), "false");
  EXPECT_EQ(image.text("photocd:highest_level"), "16base");
}

// An overview, found by its content, reads as one image per thumbnail.
TEST(QtPlugin, AnOverviewIsOneImagePerThumbnail) {
  QByteArray file = overviewFile(3);
  QBuffer buffer(&file);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  EXPECT_EQ(reader.format(), "pcd");
  EXPECT_EQ(reader.imageCount(), 3);
  std::vector<QImage> thumbnails;
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(reader.currentImageNumber(), k);
    thumbnails.push_back(reader.read());
    ASSERT_EQ(thumbnails.back().size(), QSize(192, 128)) << "thumbnail " << k;
  }
  EXPECT_FALSE(reader.canRead());
  EXPECT_TRUE(reader.read().isNull());
  EXPECT_NE(thumbnails[0].pixel(90, 60), thumbnails[1].pixel(90, 60));
  EXPECT_GT(qBlue(thumbnails[1].pixel(90, 60)), qBlue(thumbnails[0].pixel(90, 60)) + 20);
  EXPECT_GT(qRed(thumbnails[2].pixel(90, 60)), qRed(thumbnails[0].pixel(90, 60)) + 20);
  ASSERT_TRUE(reader.jumpToImage(1));
  EXPECT_TRUE(reader.read() == thumbnails[1]);
  EXPECT_FALSE(reader.jumpToImage(3));
}

// A disc's overview read by its path in the disc's folder: each thumbnail upright as its
// picture (the disc's IMG0002.PCD is a portrait), as the library turns them; the same file
// from a buffer, which names no disc, as stored.
TEST(QtPlugin, AnOverviewOnItsDiscTurnsItsThumbnails) {
  const QString path = kFixtures + "/one/PHOTO_CD/OVERVIEW.PCD";
  photocd_image* image = photocd_create();
  ASSERT_EQ(photocd_open_path_on_disc(image, QFile::encodeName(path).constData()), PHOTOCD_OK);
  QImageReader reader(path);
  ASSERT_EQ(reader.imageCount(), 2);
  for (int k = 0; k < 2; ++k) {
    photocd_info info;
    ASSERT_EQ(photocd_select_thumbnail(image, k), PHOTOCD_OK);
    ASSERT_EQ(photocd_get_info(image, &info), PHOTOCD_OK);
    const QSize upright(static_cast<int>(info.width), static_cast<int>(info.height));
    EXPECT_EQ(upright, k == 1 ? QSize(128, 192) : QSize(192, 128));
    EXPECT_EQ(reader.size(), upright) << "thumbnail " << k;
    const QImage thumbnail = reader.read();
    EXPECT_EQ(thumbnail.size(), upright) << "thumbnail " << k;
  }
  photocd_destroy(image);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray bytes = file.readAll();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader stored(&buffer);
  ASSERT_TRUE(stored.jumpToImage(1));
  EXPECT_EQ(stored.read().size(), QSize(192, 128));
}

// What the reader warns of is the image's text "Warning" and goes to the log: a 16Base file cut
// in its 16Base rows, read whole, warns as the library does; a sound one says nothing.
TEST(QtPlugin, WarningsAreTheImagesTextAndLogged) {
  QFile sample(kHires + "/landscape-16base.pcd");
  ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
  const QByteArray whole = sample.readAll();
  for (const qsizetype cut : {qsizetype{0}, qsizetype{500000}}) {
    QByteArray bytes = whole.left(whole.size() - cut);
    photocd_image* image = photocd_create();
    ASSERT_EQ(photocd_open_memory(image, bytes.constData(), static_cast<size_t>(bytes.size())), PHOTOCD_OK);
    std::vector<uint8_t> rows(size_t{3072} * 2048 * 3);
    const photocd_layout layout{PHOTOCD_RGB, 8, 0, 3072 * 3};
    ASSERT_EQ(photocd_read_image(image, rows.data(), &layout), PHOTOCD_OK);
    const QString want = QString::fromUtf8(photocd_warning(image));
    photocd_destroy(image);
    EXPECT_EQ(want.isEmpty(), cut == 0);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Warnings warnings;
    QImageReader reader(&buffer);
    const QImage picture = reader.read();
    ASSERT_FALSE(picture.isNull()) << cut;
    EXPECT_EQ(picture.text("Warning"), want) << cut;
    EXPECT_EQ(Warnings::texts(), want.isEmpty() ? QStringList() : QStringList{want}) << cut;
  }
}

// A sequential device of the bytes and then zeros up to its size, made as they are read, which
// remembers how far it was read.
class Endless final : public QIODevice {
 public:
  Endless(QByteArray data, qint64 size) : data_(std::move(data)), size_(size) { open(QIODevice::ReadOnly); }
  bool isSequential() const override { return true; }
  qint64 furthest() const { return at_; }

 protected:
  qint64 readData(char* out, qint64 max) override {
    const qint64 count = std::min(max, size_ - at_);
    for (qint64 i = 0; i < count; ++i) out[i] = at_ + i < data_.size() ? data_.constData()[at_ + i] : '\0';
    at_ += count;
    return count > 0 ? count : -1;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray data_;
  qint64 size_;
  qint64 at_ = 0;
};

// A sequential device is read no further than the header lets a read use: a pac followed by
// gigabytes gives the pac's picture, and zeros are refused from their first bytes.
TEST(QtPlugin, ASequentialDeviceIsReadAsFarAsAReadUses) {
  QFile sample(kSamples + "/landscape.pcd");
  ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
  const QByteArray pac = sample.readAll();
  photocd_file_start start;
  ASSERT_EQ(photocd_probe(pac.constData(), PHOTOCD_PROBE_BYTES, &start), PHOTOCD_OK);
  constexpr qint64 kSlack = qint64{1} << 20;  // what QIODevice reads ahead
  {
    Endless device(pac, qint64{6} << 30);
    QImageReader reader(&device, "pcd");
    reader.setScaledSize({768, 512});
    const QImage image = reader.read();
    EXPECT_TRUE(image == libraryPicture(kSamples + "/landscape.pcd", PHOTOCD_LEVEL_BASE));
    EXPECT_GT(device.furthest(), pac.size());
    EXPECT_LE(device.furthest(), static_cast<qint64>(start.most_bytes) + kSlack);
  }
  Warnings warnings;
  Endless zeros(QByteArray(), qint64{6} << 30);
  QImageReader reader(&zeros, "pcd");
  EXPECT_TRUE(reader.read().isNull());
  EXPECT_LE(zeros.furthest(), PHOTOCD_PROBE_BYTES + kSlack);
}

// A cut image pac fails with the reason in the log; a point cloud named .pcd is no image.
TEST(QtPlugin, BadInputFailsWithAReason) {
  QFile sample(kSamples + "/landscape.pcd");
  ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
  QByteArray cut = sample.read(100000);
  QBuffer cutBuffer(&cut);
  cutBuffer.open(QIODevice::ReadOnly);
  {
    Warnings warnings;
    QImageReader reader(&cutBuffer, "pcd");
    EXPECT_TRUE(reader.read().isNull());
    EXPECT_EQ(reader.error(), QImageReader::InvalidDataError);
    EXPECT_FALSE(reader.errorString().isEmpty());
    ASSERT_EQ(Warnings::texts().size(), 1);
    EXPECT_EQ(Warnings::texts()[0], "cannot open: too short: the file ends at byte 100000, the image needs 786432");
  }
  QByteArray cloud("# .PCD v0.7 - Point Cloud Data file format\nVERSION 0.7\nFIELDS x y z\n");
  QBuffer cloudBuffer(&cloud);
  cloudBuffer.open(QIODevice::ReadOnly);
  QImageReader reader(&cloudBuffer);
  EXPECT_TRUE(reader.read().isNull());
  EXPECT_EQ(reader.error(), QImageReader::UnsupportedFormatError);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
