#include "PhotoCdHandler.h"

#include <QColorSpace>
#include <QDateTime>
#include <QFile>
#include <QIODevice>
#include <QImage>
#include <QLoggingCategory>
#include <QVariant>

#include <algorithm>
#include <cstring>

Q_LOGGING_CATEGORY(photocdLog, "photocd.imageio")

namespace {

constexpr qint64 kIpiSignatureAt = 2048;
constexpr char kOverviewSignature[] = "PCD_OPA";

// The path of a file the device reads from its start, or "" for any other device: a disc's
// overview opened by its path turns its thumbnails as the disc's pictures are turned.
QByteArray pathOfFile(QIODevice* device) {
  auto* file = qobject_cast<QFile*>(device);
  if (file == nullptr || file->isSequential() || file->pos() != 0 || file->fileName().isEmpty()) return {};
  return QFile::encodeName(file->fileName());
}

// The scan's facts as the image's texts, under the keys other formats' readers use, and every
// fact of the header under "photocd:" and pcd2bmp --info --json's name ("photocd:scanner_serial").
void describe(photocd_image* handle, const photocd_info& info, QImage& image) {
  if (info.thumbnails > 0) return;
  const char *name = nullptr, *value = nullptr;
  for (uint32_t i = 0; photocd_get_metadata(handle, i, &name, &value) == PHOTOCD_OK; ++i)
    image.setText(QStringLiteral("photocd:") + QLatin1String(name), QString::fromLatin1(value));
  if (info.created != 0) {
    image.setText(QStringLiteral("Creation Time"),
                  QDateTime::fromSecsSinceEpoch(info.created, Qt::UTC).toString(Qt::ISODate));
  }
  if (info.scanner_vendor[0]) image.setText(QStringLiteral("Make"), QString::fromLatin1(info.scanner_vendor));
  if (info.scanner_product[0]) image.setText(QStringLiteral("Model"), QString::fromLatin1(info.scanner_product));
  if (info.product_type[0]) image.setText(QStringLiteral("Product Type"), QString::fromLatin1(info.product_type));
}

// The library's layout of a QImage format's rows, for the formats the handler reads into;
// false for any other. Alpha, where the format has it, is opaque.
bool layoutOf(QImage::Format format, photocd_layout& layout) {
  switch (format) {
    case QImage::Format_RGB888: layout = {PHOTOCD_RGB, 8, 0, 0}; return true;
    case QImage::Format_BGR888: layout = {PHOTOCD_BGR, 8, 0, 0}; return true;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888: layout = {PHOTOCD_RGBA, 8, 0, 0}; return true;
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64: layout = {PHOTOCD_RGBA, 16, 0, 0}; return true;
    default: return false;
  }
}

// Qt 6 allocates within its allocation limit; Qt 5 keeps none.
bool allocate(QSize size, QImage::Format format, QImage* image) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
  return QImageIOHandler::allocateImage(size, format, image);
#else
  *image = QImage(size, format);
  return !image->isNull();
#endif
}

// A sequential device's bytes, up to the most that the header lets any read use; the first
// bytes alone when they are no Photo CD file's, which the open then refuses.
QByteArray readWhatAReadUses(QIODevice* device) {
  QByteArray bytes = device->read(PHOTOCD_PROBE_BYTES);
  photocd_file_start start;
  if (photocd_probe(bytes.constData(), static_cast<size_t>(bytes.size()), &start) != PHOTOCD_OK) return bytes;
  // In pieces: QIODevice::read sets aside all it is asked for.
  constexpr qint64 kPiece = qint64{1} << 20;
  const auto most = static_cast<qint64>(start.most_bytes);
  for (QByteArray piece; bytes.size() < most; bytes += piece) {
    piece = device->read(std::min(kPiece, most - bytes.size()));
    if (piece.isEmpty()) break;
  }
  return bytes;
}

}  // namespace

PhotoCdHandler::PhotoCdHandler() : image_(photocd_create()) {}

PhotoCdHandler::~PhotoCdHandler() { photocd_destroy(image_); }

bool PhotoCdHandler::canRead(QIODevice* device) {
  const QByteArray start = device->peek(kIpiSignatureAt + 7);
  return start.startsWith("PCD_OPA") || (start.size() == kIpiSignatureAt + 7 && start.endsWith("PCD_IPI"));
}

bool PhotoCdHandler::canRead() const {
  if (!opened_) return device() != nullptr && canRead(device());
  return !openFailed_ && current_ < imageCount();
}

int PhotoCdHandler::readDevice(void* context, uint64_t offset, void* buffer, size_t length) {
  auto* self = static_cast<const PhotoCdHandler*>(context);
  QIODevice* device = self->device();
  return device->seek(self->start_ + static_cast<qint64>(offset)) &&
                 device->read(static_cast<char*>(buffer), static_cast<qint64>(length)) == static_cast<qint64>(length)
             ? 0
             : 1;
}

bool PhotoCdHandler::failed(const char* what) const {
  qCWarning(photocdLog, "%s: %s", what, photocd_message(image_));
  return false;
}

// What the reader warns of, in the image's text "Warning" and the log.
void PhotoCdHandler::warn(QImage& picture) const {
  const QString warning = QString::fromUtf8(photocd_warning(image_));
  if (warning.isEmpty()) return;
  picture.setText(QStringLiteral("Warning"), warning);
  qCWarning(photocdLog, "%s", qUtf8Printable(warning));
}

// The file is opened once, at the first use; an overview that is a file by its path (on a
// disc's folder, its thumbnails upright), any other random-access device as the library asks,
// a sequential one first read as far as a read can use.
bool PhotoCdHandler::open() const {
  if (opened_) return !openFailed_;
  opened_ = true;
  openFailed_ = true;
  if (image_ == nullptr || device() == nullptr) return false;
  int status;
  const QByteArray path = pathOfFile(device());
  if (!path.isEmpty() && device()->peek(7) == kOverviewSignature) {
    status = photocd_open_path_on_disc(image_, path.constData());
  } else if (device()->isSequential()) {
    bytes_ = readWhatAReadUses(device());
    status = photocd_open_memory(image_, bytes_.constData(), static_cast<size_t>(bytes_.size()));
  } else {
    start_ = device()->pos();
    status = photocd_open_callbacks(image_, readDevice, static_cast<uint64_t>(device()->size() - start_),
                                    const_cast<PhotoCdHandler*>(this));
  }
  if (status != PHOTOCD_OK || photocd_get_info(image_, &info_) != PHOTOCD_OK) return failed("cannot open");
  openFailed_ = false;
  return true;
}

bool PhotoCdHandler::read(QImage* image) {
  if (!open()) return false;
  if (info_.thumbnails > 0 && (current_ >= info_.thumbnails || photocd_select_thumbnail(image_, current_) != PHOTOCD_OK)) {
    return false;
  }
  int level = info_.highest_level;
  if (scaledSize_.isValid() &&
      photocd_level_covering(image_, static_cast<uint32_t>(scaledSize_.width()), static_cast<uint32_t>(scaledSize_.height()),
                             &level) != PHOTOCD_OK) {
    return failed("cannot choose a level");
  }
  photocd_info presented;
  if (photocd_set_level(image_, level) != PHOTOCD_OK || photocd_get_info(image_, &presented) != PHOTOCD_OK) {
    return failed("cannot open");
  }
  // Straight into the caller's image where it has the size and format already, else into a
  // new one.
  QImage& picture = *image;
  const QSize size(static_cast<int>(presented.width), static_cast<int>(presented.height));
  if ((picture.size() != size || picture.format() != format_) &&
      !allocate(size, format_, &picture)) {
    return false;
  }
  photocd_layout layout;
  layoutOf(format_, layout);
  layout.stride = static_cast<size_t>(picture.bytesPerLine());
  if (photocd_read_image_sized(image_, picture.bits(), static_cast<size_t>(picture.sizeInBytes()), &layout) !=
      PHOTOCD_OK) {
    picture = QImage();
    return failed("cannot read");
  }
  if (scaledSize_.isValid() && scaledSize_ != picture.size()) {
    picture = picture.scaled(scaledSize_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  describe(image_, presented, picture);
  warn(picture);
  const void* profile = nullptr;
  size_t profileSize = 0;
  if (photocd_get_icc_profile(image_, &profile, &profileSize) == PHOTOCD_OK) {
    picture.setColorSpace(QColorSpace::fromIccProfile(
        QByteArray(static_cast<const char*>(profile), static_cast<qsizetype>(profileSize))));
  }
  if (info_.thumbnails > 0) ++current_;
  return true;
}

// The size of the thumbnail read() gives next, upright as its picture where the disc is known.
QSize PhotoCdHandler::thumbnailSize() const {
  photocd_info thumbnail;
  if (photocd_select_thumbnail(image_, current_) != PHOTOCD_OK || photocd_get_info(image_, &thumbnail) != PHOTOCD_OK) {
    return {};
  }
  return QSize(static_cast<int>(thumbnail.width), static_cast<int>(thumbnail.height));
}

bool PhotoCdHandler::supportsOption(ImageOption option) const {
  return option == Size || option == ScaledSize || option == ImageFormat;
}

QVariant PhotoCdHandler::option(ImageOption option) const {
  switch (option) {
    case Size:
      if (!open()) return {};
      return info_.thumbnails > 0 ? thumbnailSize() : QSize(static_cast<int>(info_.width), static_cast<int>(info_.height));
    case ScaledSize: return scaledSize_;
    case ImageFormat: return format_;
    default: break;
  }
  return {};
}

void PhotoCdHandler::setOption(ImageOption option, const QVariant& value) {
  if (option == ScaledSize) scaledSize_ = value.toSize();
  photocd_layout layout;
  if (option == ImageFormat && layoutOf(static_cast<QImage::Format>(value.toInt()), layout)) {
    format_ = static_cast<QImage::Format>(value.toInt());
  }
}

int PhotoCdHandler::imageCount() const {
  if (!open()) return 0;
  return info_.thumbnails > 0 ? info_.thumbnails : 1;
}

int PhotoCdHandler::currentImageNumber() const { return current_; }

bool PhotoCdHandler::jumpToImage(int imageNumber) {
  if (imageNumber < 0 || imageNumber >= imageCount()) return false;
  current_ = imageNumber;
  return true;
}

bool PhotoCdHandler::jumpToNextImage() { return jumpToImage(current_ + 1); }
