#include "PhotoCdHandler.h"

#include <QColorSpace>
#include <QDateTime>
#include <QIODevice>
#include <QImage>
#include <QLoggingCategory>
#include <QVariant>

#include <cstring>

Q_LOGGING_CATEGORY(photocdLog, "photocd.imageio")

namespace {

constexpr qint64 kIpiSignatureAt = 2048;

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

// The file is opened once, at the first use; a random-access device is read as the library
// asks, a sequential one whole first.
bool PhotoCdHandler::open() const {
  if (opened_) return !openFailed_;
  opened_ = true;
  openFailed_ = true;
  if (image_ == nullptr || device() == nullptr) return false;
  int status;
  if (device()->isSequential()) {
    bytes_ = device()->readAll();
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
  QImage picture(static_cast<int>(presented.width), static_cast<int>(presented.height), QImage::Format_RGB888);
  if (picture.isNull()) return false;
  const photocd_layout layout{PHOTOCD_RGB, 8, 0, static_cast<size_t>(picture.bytesPerLine())};
  if (photocd_read_image(image_, picture.bits(), &layout) != PHOTOCD_OK) return failed("cannot read");
  if (scaledSize_.isValid() && scaledSize_ != picture.size()) {
    picture = picture.scaled(scaledSize_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  describe(image_, presented, picture);
  const void* profile = nullptr;
  size_t profileSize = 0;
  if (photocd_get_icc_profile(image_, &profile, &profileSize) == PHOTOCD_OK) {
    picture.setColorSpace(QColorSpace::fromIccProfile(
        QByteArray(static_cast<const char*>(profile), static_cast<qsizetype>(profileSize))));
  }
  *image = picture;
  if (info_.thumbnails > 0) ++current_;
  return true;
}

bool PhotoCdHandler::supportsOption(ImageOption option) const {
  return option == Size || option == ScaledSize || option == ImageFormat;
}

QVariant PhotoCdHandler::option(ImageOption option) const {
  switch (option) {
    case Size:
      if (!open()) return {};
      return info_.thumbnails > 0 ? QSize(192, 128) : QSize(static_cast<int>(info_.width), static_cast<int>(info_.height));
    case ScaledSize: return scaledSize_;
    case ImageFormat: return QImage::Format_RGB888;
    default: break;
  }
  return {};
}

void PhotoCdHandler::setOption(ImageOption option, const QVariant& value) {
  if (option == ScaledSize) scaledSize_ = value.toSize();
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
