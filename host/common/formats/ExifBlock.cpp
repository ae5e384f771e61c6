#include "ExifBlock.h"

#include "UtcTime.h"

namespace exif {

namespace {

enum Tag : uint16_t {
  kMake = 271,
  kModel = 272,
  kSoftware = 305,
  kDateTime = 306,
  kExifVersion = 36864,
  kDateTimeDigitized = 36868,
  kColorSpace = 40961,
};

constexpr uint16_t kSrgb = 1, kUncalibrated = 0xFFFF;

}  // namespace

Directories exifEntries(const ScanMetadata& scan) {
  Directories d;
  if (!scan.make.empty()) d.first.push_back(tiff::ascii(kMake, scan.make));
  if (!scan.model.empty()) d.first.push_back(tiff::ascii(kModel, scan.model));
  d.first.push_back(tiff::ascii(kSoftware, scan.software));
  if (scan.created != 0) d.first.push_back(tiff::ascii(kDateTime, exifTime(scan.created)));
  d.first.push_back(tiff::longs(kExifPointerTag, {0}));

  d.exif.push_back({kExifVersion, tiff::kUndefined, {'0', '2', '3', '2'}});
  if (scan.created != 0) d.exif.push_back(tiff::ascii(kDateTimeDigitized, exifTime(scan.created)));
  d.exif.push_back(tiff::shorts(kColorSpace, {scan.sRGB ? kSrgb : kUncalibrated}));
  return d;
}

void pointToExif(std::vector<tiff::Entry>& first, uint32_t offset) {
  for (tiff::Entry& entry : first) {
    if (entry.tag == kExifPointerTag) entry = tiff::longs(kExifPointerTag, {offset});
  }
}

std::vector<uint8_t> exifBlock(const ScanMetadata& scan) {
  Directories d = exifEntries(scan);
  constexpr uint32_t kFirstDirectory = 8;
  pointToExif(d.first, kFirstDirectory + static_cast<uint32_t>(tiff::directoryBytes(d.first)));
  std::vector<uint8_t> block = {'I', 'I', 42, 0};
  tiff::put32(block, kFirstDirectory);
  tiff::putDirectory(block, d.first);
  tiff::putDirectory(block, d.exif);
  return block;
}

}  // namespace exif
