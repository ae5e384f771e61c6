#pragma once
// Reads one Photo CD file from a QIODevice through libphotocd: an image pac as one upright
// picture, at the smallest level that covers the scaled size asked for (the highest level
// otherwise), highlights kept, in sRGB with its ICC profile as the image's colour space; a
// disc's overview as one image per thumbnail, each upright as its picture is when the overview
// is a file of a disc's folder. The rows are read straight into the image, as RGB888 unless
// the ImageFormat option asks for BGR888, RGBX8888, RGBA8888 or, for 16 bits a sample,
// RGBX64 or RGBA64 (alpha opaque). The reasons for failures go to the log category
// photocd.imageio, since QImageReader words a failed read itself; what the reader warns of (a
// damaged or cut coded level, an overview short of its count) goes there too, and into the
// image's text "Warning".
#include <QImage>
#include <QImageIOHandler>
#include <QSize>

#include "photocd.h"

class PhotoCdHandler final : public QImageIOHandler {
 public:
  PhotoCdHandler();
  ~PhotoCdHandler() override;
  PhotoCdHandler(const PhotoCdHandler&) = delete;
  PhotoCdHandler& operator=(const PhotoCdHandler&) = delete;

  // Whether the device starts as an image pac or an overview does; it is only peeked at.
  static bool canRead(QIODevice* device);

  bool canRead() const override;
  bool read(QImage* image) override;
  bool supportsOption(ImageOption option) const override;
  QVariant option(ImageOption option) const override;
  void setOption(ImageOption option, const QVariant& value) override;
  int imageCount() const override;
  int currentImageNumber() const override;
  bool jumpToImage(int imageNumber) override;
  bool jumpToNextImage() override;

 private:
  static int readDevice(void* context, uint64_t offset, void* buffer, size_t length);
  bool open() const;
  bool failed(const char* what) const;
  void warn(QImage& picture) const;
  QSize thumbnailSize() const;

  photocd_image* image_;
  mutable bool opened_ = false;
  mutable bool openFailed_ = false;
  mutable photocd_info info_{};  // of the file as opened: its highest level
  mutable qint64 start_ = 0;     // the device's position of the file's first byte
  mutable QByteArray bytes_;     // a sequential device's file, as far as a read can use
  QSize scaledSize_;
  QImage::Format format_ = QImage::Format_RGB888;
  int current_ = 0;  // the overview's thumbnail that read() gives next
};
