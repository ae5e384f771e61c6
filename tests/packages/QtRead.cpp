// Reads each file named through QImageReader and prints "WIDTHxHEIGHT FORMAT" for it, or the
// reader's error and a failing status: how any Qt program finds an installed image plugin.
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    QImageReader reader(QString::fromLocal8Bit(argv[i]));
    const QImage image = reader.read();
    if (image.isNull()) {
      std::printf("%s: %s\n", argv[i], reader.errorString().toLocal8Bit().constData());
      status = 1;
      continue;
    }
    std::printf("%dx%d %s\n", image.width(), image.height(), reader.format().constData());
  }
  return status;
}
