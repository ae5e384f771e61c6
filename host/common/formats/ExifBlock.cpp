/*
 * Builds the scan's metadata as two tag directories and, for a container that takes EXIF as one
 * blob, turns them into bytes. exifEntries makes both directories with a placeholder in the
 * pointer entry. exifBlock then measures the first directory, has pointToExif set the real offset,
 * and writes header, first directory and EXIF directory in that order. The offset has to be set
 * before the first directory is written.
 */
#include "ExifBlock.h"

#include <algorithm>

#include "UtcTime.h"

namespace exif {

namespace {

enum Tag : uint16_t {
  kMake = 271,
  kModel = 272,
  kXResolution = 282,
  kYResolution = 283,
  kResolutionUnit = 296,
  kSoftware = 305,
  kDateTime = 306,
  kYCbCrPositioning = 531,
  kExifVersion = 36864,
  kDateTimeDigitized = 36868,
  kComponentsConfiguration = 37121,
  kFlashpixVersion = 40960,
  kColorSpace = 40961,
  kPixelXDimension = 40962,
  kPixelYDimension = 40963,
};

constexpr uint16_t kSrgb = 1, kUncalibrated = 0xFFFF, kInch = 2, kCentred = 1;

void sortByTag(std::vector<tiff::Entry>& entries) {
  std::sort(entries.begin(), entries.end(), [](const tiff::Entry& a, const tiff::Entry& b) { return a.tag < b.tag; });
}

}  // namespace

Directories exifEntries(const ScanMetadata& scan, Container container) {
  Directories d;
  if (!scan.make.empty()) d.first.push_back(tiff::ascii(kMake, scan.make));
  if (!scan.model.empty()) d.first.push_back(tiff::ascii(kModel, scan.model));
  d.first.push_back(tiff::rational(kXResolution, kPixelsPerInch, 1));
  d.first.push_back(tiff::rational(kYResolution, kPixelsPerInch, 1));
  d.first.push_back(tiff::shorts(kResolutionUnit, {kInch}));
  d.first.push_back(tiff::ascii(kSoftware, scan.software));
  if (scan.created != 0) d.first.push_back(tiff::ascii(kDateTime, exifTime(scan.created)));
  // The 0 holds the entry's place, so the directory's size can be measured before the real offset
  // is known.
  d.first.push_back(tiff::longs(kExifPointerTag, {0}));

  // The versions are four ASCII digits with no closing NUL, so they go in as undefined bytes, not
  // as an ASCII value.
  d.exif.push_back(tiff::undefined(kExifVersion, {'0', '2', '3', '2'}));
  if (scan.created != 0) d.exif.push_back(tiff::ascii(kDateTimeDigitized, exifTime(scan.created)));
  d.exif.push_back(tiff::undefined(kFlashpixVersion, {'0', '1', '0', '0'}));
  d.exif.push_back(tiff::shorts(kColorSpace, {scan.space.sRGB ? kSrgb : kUncalibrated}));
  // TIFF states them as its own ImageWidth and ImageLength, which EXIF's would repeat.
  if (scan.width != 0 && container != Container::Tiff) {
    d.exif.push_back(tiff::longs(kPixelXDimension, {scan.width}));
    d.exif.push_back(tiff::longs(kPixelYDimension, {scan.height}));
  }
  if (container == Container::Jpeg) {
    // Its samples are Y, Cb, Cr, the chroma centred between the luma samples it covers.
    d.first.push_back(tiff::shorts(kYCbCrPositioning, {kCentred}));
    d.exif.push_back(tiff::undefined(kComponentsConfiguration, {1, 2, 3, 0}));
  }
  // The JPEG tags were appended last and are out of order: 531 stands after 34665, and 37121 after
  // 40961. TIFF requires ascending tags.
  sortByTag(d.first);
  sortByTag(d.exif);
  return d;
}

void pointToExif(std::vector<tiff::Entry>& first, uint32_t offset) {
  for (tiff::Entry& entry : first) {
    if (entry.tag == kExifPointerTag) entry = tiff::longs(kExifPointerTag, {offset});
  }
}

std::vector<uint8_t> exifBlock(const ScanMetadata& scan, Container container) {
  Directories d = exifEntries(scan, container);
  constexpr uint32_t kFirstDirectory = 8;
  // The EXIF directory follows the first one directly, so its offset is 8 plus the first one's
  // bytes. An entry added to d.first after this line would make the offset wrong.
  pointToExif(d.first, kFirstDirectory + static_cast<uint32_t>(tiff::directoryBytes(d.first)));
  std::vector<uint8_t> block = {'I', 'I', 42, 0};
  tiff::put32(block, kFirstDirectory);
  tiff::putDirectory(block, d.first);
  tiff::putDirectory(block, d.exif);
  return block;
}

}  // namespace exif
