/*
 * Decodes image files into one common form, so that tests can compare pictures across formats
 * sample by sample. BMP is unpacked by hand from the whole file in memory, while PNG, TIFF and
 * JPEG go through their libraries. Each picture reader checks the format, sets the dimensions,
 * then fills rgb from the top row down, widening 8-bit samples to 16-bit elements without scaling
 * them. Two further readers fetch a TIFF's ICC profile and EXIF colour space. On false the error
 * text is set, and the picture may already be partly overwritten, so its contents count only after
 * true.
 */
#include "ImageReading.h"

#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>

#include "TempFolder.h"

namespace {

// Assembles four bytes, lowest first, whatever the machine's own order: 00 0C 00 00 gives 3072.
// The cast to uint8_t keeps bytes from 0x80 up from being sign-extended over the higher ones. The
// caller must make sure that at + 4 lies within the string.
uint32_t little32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= uint32_t{static_cast<uint8_t>(bytes[at + i])} << (8 * i);
  return value;
}

}  // namespace

// Leaves picture.bits alone, so a fresh Picture keeps its default of 8.
bool readBmp(const std::string& path, Picture& picture, std::string& error) {
  const std::string bytes = readText(path);
  // The size test comes first because the header reads after it rely on 54 bytes: a 14-byte file
  // header and a 40-byte info header. The word at 26 holds the plane count in its low half and the
  // bits per pixel in its high half, hence the shift.
  if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0 || little32(bytes, 14) != 40 ||
      (little32(bytes, 26) >> 16) != 24) {
    error = "not a 24-bit BMP";
    return false;
  }
  picture.width = little32(bytes, 18);
  picture.height = little32(bytes, 22);
  // BMP rows are padded to a multiple of four bytes: a width of 3 takes 9 bytes of samples and a
  // stride of 12.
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
    uint16_t* out = picture.rgb.data() + size_t{y} * picture.width * 3;
    for (uint32_t x = 0; x < picture.width; ++x) {
      out[3 * x] = static_cast<uint8_t>(row[3 * x + 2]);
      out[3 * x + 1] = static_cast<uint8_t>(row[3 * x + 1]);
      out[3 * x + 2] = static_cast<uint8_t>(row[3 * x]);
    }
  }
  return true;
}

bool readPng(const std::string& path, Picture& picture, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot open it";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool read = false;
  // With no error handlers given, libpng reports a fatal error by jumping back here, where setjmp
  // then returns non-zero and the else branch sets the error. A failed allocation of either struct
  // takes the same branch, and both ways reach the shared clean-up below.
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    // The samples as stored: 16-bit ones big-endian.
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    picture.width = png_get_image_width(png, info);
    picture.height = png_get_image_height(png, info);
    picture.bits = png_get_bit_depth(png, info);
    read = png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && (picture.bits == 8 || picture.bits == 16) &&
           png_get_interlace_type(png, info) == PNG_INTERLACE_NONE;
    if (!read) error = "not RGB of 8 or 16 bits";
    const png_bytepp rows = png_get_rows(png, info);
    const size_t samples = size_t{picture.width} * 3;
    picture.rgb.resize(read ? samples * picture.height : 0);
    for (uint32_t y = 0; read && y < picture.height; ++y) {
      for (size_t i = 0; i < samples; ++i) {
        // The high byte comes first at 16 bits, so the bytes 12 34 become 0x1234.
        picture.rgb[y * samples + i] = picture.bits == 8 ? rows[y][i] : rows[y][2 * i] << 8 | rows[y][2 * i + 1];
      }
    }
  } else {
    error = "libpng cannot read it";
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return read;
}

bool readTiff(const std::string& path, Picture& picture, std::string& error) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (!tiff) {
    error = "libtiff cannot open it";
    return false;
  }
  // These start at 0 so that an absent photometric tag fails the RGB test below. The Defaulted
  // calls supply the TIFF standard's value when a tag is missing.
  uint16_t bits = 0, samples = 0, photometric = 0, planar = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &picture.width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &picture.height);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  picture.bits = bits;
  const size_t line = size_t{picture.width} * 3;
  // The scanline size must agree with the width and depth, as it bounds what libtiff writes into
  // the row buffer. A width of 2048 at 16 bits gives 12288 bytes, exactly the line * 2 allocated;
  // 8-bit rows use half of it.
  bool read = (bits == 8 || bits == 16) && samples == 3 && photometric == PHOTOMETRIC_RGB &&
              planar == PLANARCONFIG_CONTIG && TIFFScanlineSize(tiff) == static_cast<tmsize_t>(line * bits / 8);
  if (!read) error = "not contiguous RGB of 8 or 16 bits";
  picture.rgb.resize(line * picture.height);
  // libtiff hands 16-bit samples in the machine's order.
  std::vector<uint8_t> row(line * 2);
  // The first row that cannot be read clears read, which ends both loops and becomes the result.
  for (uint32_t y = 0; read && y < picture.height; ++y) {
    read = TIFFReadScanline(tiff, row.data(), y, 0) == 1;
    if (!read) error = "row " + std::to_string(y) + " cannot be read";
    for (size_t i = 0; read && i < line; ++i) {
      uint16_t sample = row[i];
      // memcpy takes the two bytes as a native word without needing the buffer to be aligned for
      // it.
      if (bits == 16) std::memcpy(&sample, row.data() + 2 * i, 2);
      picture.rgb[y * line + i] = sample;
    }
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
  // The order matters: the offset comes from the main directory, and reading the EXIF directory
  // makes it the current one, where the colour space is then looked up.
  const bool read = TIFFGetField(tiff, TIFFTAG_EXIFIFD, &exif) == 1 && TIFFReadEXIFDirectory(tiff, exif) == 1 &&
                    TIFFGetField(tiff, EXIFTAG_COLORSPACE, &colourSpace) == 1;
  if (!read) error = "no EXIF colour space";
  TIFFClose(tiff);
  return read;
}

bool readJpeg(const std::string& path, Picture& picture, std::string& error) {
  const std::string bytes = readText(path);
  // Only the start-of-image marker FF D8 is checked here; anything wrong after it is left to
  // libjpeg.
  if (bytes.size() < 4 || static_cast<uint8_t>(bytes[0]) != 0xFF || static_cast<uint8_t>(bytes[1]) != 0xD8) {
    error = "not a JPEG file";
    return false;
  }
  // The files are the program's own: libjpeg's default error handling, which ends the test
  // program on a broken one, is enough.
  jpeg_decompress_struct codec{};
  jpeg_error_mgr errors{};
  // The error manager has to be in place before the decompressor is created, since creating it can
  // already report errors through it.
  codec.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&codec);
  jpeg_mem_src(&codec, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&codec, TRUE);
  // Must stand between reading the header, which sets the default output colour space, and
  // starting decompression, which fixes it. The output dimensions are read only after the start.
  codec.out_color_space = JCS_RGB;
  jpeg_start_decompress(&codec);
  picture.width = codec.output_width;
  picture.height = codec.output_height;
  picture.bits = 8;
  picture.rgb.assign(size_t{picture.width} * 3 * picture.height, 0);
  std::vector<uint8_t> row(size_t{picture.width} * 3);
  for (uint32_t y = 0; y < picture.height; ++y) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&codec, rows, 1);
    std::copy(row.begin(), row.end(), picture.rgb.begin() + static_cast<ptrdiff_t>(size_t{y} * row.size()));
  }
  jpeg_finish_decompress(&codec);
  jpeg_destroy_decompress(&codec);
  return true;
}

bool readTiffProfile(const std::string& path, std::vector<uint8_t>& profile, std::string& error) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (!tiff) {
    error = "libtiff cannot open it";
    return false;
  }
  uint32_t count = 0;
  void* data = nullptr;
  const bool read = TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &count, &data) == 1;
  // The profile's memory belongs to libtiff and goes with TIFFClose, so it is copied out first.
  if (read) profile.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + count);
  if (!read) error = "no ICC profile";
  TIFFClose(tiff);
  return read;
}
