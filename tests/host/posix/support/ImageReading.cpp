#include "ImageReading.h"

#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>

#include "TempFolder.h"

namespace {

uint32_t little32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= uint32_t{static_cast<uint8_t>(bytes[at + i])} << (8 * i);
  return value;
}

}  // namespace

bool readBmp(const std::string& path, Picture& picture, std::string& error) {
  const std::string bytes = readText(path);
  if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0 || little32(bytes, 14) != 40 ||
      (little32(bytes, 26) >> 16) != 24) {
    error = "not a 24-bit BMP";
    return false;
  }
  picture.width = little32(bytes, 18);
  picture.height = little32(bytes, 22);
  const size_t stride = (size_t{picture.width} * 3 + 3) / 4 * 4;
  const size_t offset = little32(bytes, 10);
  if (bytes.size() < offset + stride * picture.height) {
    error = "the rows are cut short";
    return false;
  }
  picture.rgb.resize(size_t{picture.width} * 3 * picture.height);
  for (uint32_t y = 0; y < picture.height; ++y) {
    // Bottom-up rows of B,G,R.
    const char* row = bytes.data() + offset + stride * (picture.height - 1 - y);
    uint8_t* out = picture.rgb.data() + size_t{y} * picture.width * 3;
    for (uint32_t x = 0; x < picture.width; ++x) {
      out[3 * x] = static_cast<uint8_t>(row[3 * x + 2]);
      out[3 * x + 1] = static_cast<uint8_t>(row[3 * x + 1]);
      out[3 * x + 2] = static_cast<uint8_t>(row[3 * x]);
    }
  }
  return true;
}

bool readPng(const std::string& path, Picture& picture, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = image.message;
    return false;
  }
  if (image.format != PNG_FORMAT_RGB) {
    error = "not 8-bit RGB";
    png_image_free(&image);
    return false;
  }
  picture.width = image.width;
  picture.height = image.height;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    error = image.message;
    return false;
  }
  return true;
}

bool readTiff(const std::string& path, Picture& picture, std::string& error) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (!tiff) {
    error = "libtiff cannot open it";
    return false;
  }
  uint16_t bits = 0, samples = 0, photometric = 0, planar = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &picture.width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &picture.height);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  bool read = bits == 8 && samples == 3 && photometric == PHOTOMETRIC_RGB && planar == PLANARCONFIG_CONTIG &&
              TIFFScanlineSize(tiff) == static_cast<tmsize_t>(picture.width) * 3;
  if (!read) error = "not 8-bit contiguous RGB";
  picture.rgb.resize(size_t{picture.width} * 3 * picture.height);
  for (uint32_t y = 0; read && y < picture.height; ++y) {
    read = TIFFReadScanline(tiff, picture.rgb.data() + size_t{y} * picture.width * 3, y, 0) == 1;
    if (!read) error = "row " + std::to_string(y) + " cannot be read";
  }
  TIFFClose(tiff);
  return read;
}

bool readTiffColourSpace(const std::string& path, uint16_t& colourSpace, std::string& error) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (!tiff) {
    error = "libtiff cannot open it";
    return false;
  }
  uint64_t exif = 0;
  const bool read = TIFFGetField(tiff, TIFFTAG_EXIFIFD, &exif) == 1 && TIFFReadEXIFDirectory(tiff, exif) == 1 &&
                    TIFFGetField(tiff, EXIFTAG_COLORSPACE, &colourSpace) == 1;
  if (!read) error = "no EXIF colour space";
  TIFFClose(tiff);
  return read;
}
