#pragma once
// The scan's metadata as EXIF: a little-endian TIFF structure whose first directory holds
// Make, Model, Software and DateTime and points to an EXIF directory with the EXIF version,
// DateTimeDigitized (the scan's time, UTC as the header stores it) and ColorSpace (sRGB, or
// uncalibrated). JPEG carries it in an APP1 segment after "Exif\0\0", PNG in its eXIf chunk;
// a TIFF file writes the same entries among its own tags (exifEntries).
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
Directories exifEntries(const ScanMetadata& scan);

constexpr uint16_t kExifPointerTag = 34665;

// Sets the pointer entry of the first directory to the EXIF directory's offset.
void pointToExif(std::vector<tiff::Entry>& first, uint32_t offset);

// The whole block: header, first directory, EXIF directory, their values.
std::vector<uint8_t> exifBlock(const ScanMetadata& scan);

}  // namespace exif
