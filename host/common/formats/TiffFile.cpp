/*
 * Builds a TIFF file in memory, strips first and directories last. addRow predicts each row into
 * the current strip; flushStrip compresses a full strip onto the file and records its offset and
 * size. finish merges the image's tags with the scan's metadata, writes the directories and then
 * hands the bytes over. The constructor's height decides when the last strip is flushed, so
 * exactly that many rows must be added before finish.
 */
#include "TiffFile.h"

#include <algorithm>

#include "ExifBlock.h"
#include "TiffStructure.h"

namespace {

constexpr uint32_t kRowsPerStrip = 16;

enum Tag : uint16_t {
  kImageWidth = 256,
  kImageLength = 257,
  kBitsPerSample = 258,
  kCompression = 259,
  kPhotometric = 262,
  kStripOffsets = 273,
  kSamplesPerPixel = 277,
  kRowsPerStripTag = 278,
  kStripByteCounts = 279,
  kPlanarConfiguration = 284,
  kPredictor = 317,
  kXmp = 700,  // the XMP packet, as BYTEs
  kIccProfile = 34675,
};

constexpr uint16_t kLzw = 5, kRgb = 2, kContiguous = 1, kHorizontal = 2;

}  // namespace

// The last four header bytes are the first directory's offset, zero until finish knows it.
TiffFile::TiffFile(uint32_t width, uint32_t height, uint32_t bitsPerChannel, const ScanMetadata& scan)
    : width_(width), height_(height), bits_(bitsPerChannel), scan_(scan), file_{'I', 'I', 42, 0, 0, 0, 0, 0} {}

void TiffFile::addRow(const uint8_t* rgb) {
  const size_t sampleBytes = bits_ / 8, at = strip_.size();
  strip_.insert(strip_.end(), rgb, rgb + size_t{width_} * 3 * sampleBytes);
  // Taken after the insert, which may have moved the strip's memory.
  uint8_t* row = strip_.data() + at;
  // Each sample less the one a pixel before it, from the right, modulo the sample's range.
  const size_t samples = size_t{width_} * 3;
  // Going from the right keeps the sample at i - 3 unchanged until it has been used. The first
  // pixel stays as it is. Red bytes 10, 12, 9 become 10, 2, 253.
  for (size_t i = samples; i-- > 3;) {
    if (sampleBytes == 1) {
      row[i] = static_cast<uint8_t>(row[i] - row[i - 3]);
    } else {
      const auto sample = [&](size_t s) { return static_cast<uint16_t>(row[2 * s] | row[2 * s + 1] << 8); };
      const auto difference = static_cast<uint16_t>(sample(i) - sample(i - 3));
      row[2 * i] = static_cast<uint8_t>(difference);
      row[2 * i + 1] = static_cast<uint8_t>(difference >> 8);
    }
  }
  // The last strip may be shorter: 40 rows make strips of 16, 16 and 8.
  if (++rows_ % kRowsPerStrip == 0 || rows_ == height_) flushStrip();
}

void TiffFile::flushStrip() {
  stripOffsets_.push_back(static_cast<uint32_t>(file_.size()));
  lzw_.compress(strip_.data(), strip_.size(), file_);
  // compress appends to the file, so the growth since the recorded offset is the strip's
  // compressed size.
  stripBytes_.push_back(static_cast<uint32_t>(file_.size() - stripOffsets_.back()));
  strip_.clear();
}

std::vector<uint8_t> TiffFile::finish() {
  if (file_.size() % 2) file_.push_back(0);  // a directory starts on a word boundary
  const auto bits = static_cast<uint16_t>(bits_);
  exif::Directories metadata = exif::exifEntries(scan_, exif::Container::Tiff);
  std::vector<tiff::Entry> entries = {
      tiff::longs(kImageWidth, {width_}),
      tiff::longs(kImageLength, {height_}),
      tiff::shorts(kBitsPerSample, {bits, bits, bits}),
      tiff::shorts(kCompression, {kLzw}),
      tiff::shorts(kPhotometric, {kRgb}),
      tiff::longs(kStripOffsets, stripOffsets_),
      tiff::shorts(kSamplesPerPixel, {3}),
      tiff::longs(kRowsPerStripTag, {kRowsPerStrip}),
      tiff::longs(kStripByteCounts, stripBytes_),
      tiff::shorts(kPlanarConfiguration, {kContiguous}),
      tiff::shorts(kPredictor, {kHorizontal}),
      tiff::undefined(kIccProfile, scan_.space.profile),
  };
  if (!scan_.xmp.empty()) entries.push_back(tiff::bytes(kXmp, {scan_.xmp.begin(), scan_.xmp.end()}));
  entries.insert(entries.end(), metadata.first.begin(), metadata.first.end());
  // The metadata's tags fall between the image's own, such as 271 between 262 and 273, so the
  // joined list is sorted as a whole.
  std::sort(entries.begin(), entries.end(), [](const tiff::Entry& a, const tiff::Entry& b) { return a.tag < b.tag; });

  const auto directory = static_cast<uint32_t>(file_.size());
  // The EXIF directory is written right after this one, so its offset depends on the complete list
  // of entries; none may be added from here on.
  exif::pointToExif(entries, directory + static_cast<uint32_t>(tiff::directoryBytes(entries)));
  // Fills in the header's offset, low byte first.
  for (int i = 0; i < 4; ++i) file_[4 + i] = static_cast<uint8_t>(directory >> (8 * i));
  tiff::putDirectory(file_, entries);
  tiff::putDirectory(file_, metadata.exif);
  // The buffer is moved out, so finish can be called once per file.
  return std::move(file_);
}
