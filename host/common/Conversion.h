#pragma once
// Converting one image pac to a BMP, PNG or TIFF file through the platform's reader, and
// describing one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Console.h"
#include "ImageSource.h"
#include "Interrupts.h"
#include "Jobs.h"
#include "Platform.h"
#include "ScanMetadata.h"
#include "pcd/depth.h"

struct ConversionSettings {
  uint32_t stripRows = 16;
  bool replace = false;       // an existing output may be replaced
  bool skipExisting = false;  // a job whose output exists is left alone
  OutputSpace space;          // the rows'
  int quality = 95;           // of JPEG outputs
  pcd::Depth depth = pcd::Depth::Bytes;  // of the rows read, and of PNG and TIFF outputs
  bool strict = false;        // a file the reader warns of fails, its output not written
  Subsampling subsampling = Subsampling::Full;  // of JPEG outputs
};

// The space that the settings for the run give the rows, with its profile (empty when it
// cannot be built).
OutputSpace outputSpace(const ReaderSettings& settings);

// What PNG, TIFF and JPEG outputs record of the input besides its pixels: from its header
// where it has one (an overview has none), and the rows' space.
ScanMetadata scanMetadata(const Platform& platform, const std::string& input, const OutputSpace& space);

// Each returns an empty string on success, else the reason (the reader's text where the
// reader failed). Must run on the thread whose reader errors are to be read. A stop asked of
// interrupts ends the conversion between two reads, the output discarded. warned: the
// reader warned of the image (the warning is printed once).
std::string convertFile(Platform& platform, ImageSource& image, const Job& job,
                        const ConversionSettings& settings, Console& console, size_t slot,
                        const Interrupts& interrupts, bool& warned);
std::string describeFile(ImageSource& image, const std::string& input, uint32_t& width,
                         uint32_t& height);
