#pragma once
// The scan's metadata as EXIF: a little-endian TIFF structure whose first directory holds
// Make, Model, the resolution (72 pixels an inch, EXIF's default: the film's size is not
// known), Software and DateTime and points to an EXIF directory with the EXIF and Flashpix
// versions, DateTimeDigitized (the scan's time, UTC as the header stores it), ColorSpace
// (sRGB, or uncalibrated for every other space) and the picture's width and height. JPEG
// carries it in an APP1 segment after "Exif\0\0", with the tags that describe its YCbCr
// samples, PNG in its eXIf chunk; a TIFF file writes the same entries among its own tags
// (exifEntries).
#include <cstdint>
#include <vector>

#include "ScanMetadata.h"
#include "TiffStructure.h"

namespace exif {

// The first directory's entries and the EXIF directory's, each in ascending tag order; an
// absent field (no time, no make) has no entry. The first directory's last entry points to
// the EXIF directory: its offset is filled in by whoever places that directory.
struct Directories {
  std::vector<tiff::Entry> first, exif;
};
enum class Container : uint8_t { Tiff, Jpeg, Png };
Directories exifEntries(const ScanMetadata& scan, Container container);

constexpr uint16_t kExifPointerTag = 34665;

// Sets the pointer entry of the first directory to the EXIF directory's offset.
void pointToExif(std::vector<tiff::Entry>& first, uint32_t offset);

// The whole block: header, first directory, EXIF directory, their values.
std::vector<uint8_t> exifBlock(const ScanMetadata& scan, Container container);

// The resolution every output states, in pixels an inch.
constexpr uint32_t kPixelsPerInch = 72;

}  // namespace exif
