/*
 * Tells Qt it can read format "pcd" on the name alone, or an unnamed format after a peek at an
 * open device, and makes the handlers that do the reading.
 */
#include "PhotoCdPlugin.h"

#include "PhotoCdHandler.h"

QImageIOPlugin::Capabilities PhotoCdPlugin::capabilities(QIODevice* device, const QByteArray& format) const {
  if (format == "pcd") return CanRead;
  if (!format.isEmpty() || device == nullptr || !device->isOpen()) return {};
  return PhotoCdHandler::canRead(device) ? CanRead : Capabilities();
}

QImageIOHandler* PhotoCdPlugin::create(QIODevice* device, const QByteArray& format) const {
  auto* handler = new PhotoCdHandler;
  handler->setDevice(device);
  handler->setFormat(format.isEmpty() ? QByteArray("pcd") : format);
  return handler;
}
