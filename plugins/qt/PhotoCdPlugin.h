#pragma once
// The Qt image format plugin for Photo CD files (format "pcd"): it makes a PhotoCdHandler for
// a device that holds an image pac or a disc's overview.
#include <QImageIOPlugin>

class PhotoCdPlugin final : public QImageIOPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "photocd.json")

 public:
  Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
  QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override;
};
