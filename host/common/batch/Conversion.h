#pragma once
// Converting one image pac to a BMP, PNG, TIFF or JPEG file through the platform's reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "BatchReport.h"
#include "Encoders.h"
#include "Files.h"
#include "ImageSource.h"
#include "Interrupts.h"
#include "Jobs.h"
#include "OutputFormat.h"
#include "ScanMetadata.h"
#include "Subsampling.h"
#include "pcd/ColourSpace.h"
#include "pcd/Depth.h"
#include "pcd/Settings.h"

struct ConversionSettings {
  uint32_t stripRows = 16;
  bool replace = false;       // an existing output may be replaced
  bool skipExisting = false;  // a job whose output exists is left alone
  OutputSpace space;          // of the rows read
  int quality = kDefaultJpegQuality;  // of JPEG outputs
  pcd::Depth depth = pcd::Depth::Bytes;  // of the rows read, and of PNG and TIFF outputs
  bool strict = false;        // a file the reader warns of fails, its output not written
  Subsampling subsampling = Subsampling::Full;  // of JPEG outputs
  std::string presented;  // the library's settings as presentedSettings names them
};

// The level, rendering, space, white and exposure presented ("16base keep srgb d65 0"), and a
// turn asked for instead of the header's (" rotate 90").
std::string presentedSettings(const pcd::Settings& settings);

// What of the settings shapes an output's bytes in format, as the outputs' records keep it
// ("png 8-bit 16base keep srgb d65 0"; JPEG's with its quality and chroma).
std::string outputOptions(const ConversionSettings& settings, OutputFormat format);

// The space that the run's colour settings give the rows, with its profile (empty when it
// cannot be built).
OutputSpace outputSpace(const pcd::OutputColour& colour);

// What PNG, TIFF and JPEG outputs record of the input besides its pixels: from its header
// where it has one (an overview has none), and the rows' space.
ScanMetadata scanMetadata(const PacHeader& header, const OutputSpace& space);

// How far a file is when a strip of stripRows rows starting after rowsBefore rows is
// percent done; the reader's percentages count the current read only.
double fileFraction(int32_t rowsBefore, int32_t stripRows, int32_t percent, int32_t height);

// The conversions of one thread, each file in turn through the thread's image source.
class Conversion {
 public:
  Conversion(const Files& files, Encoders& encoders, ImageSource& image, const ConversionSettings& settings,
             BatchReport& report, const Interrupts& interrupts)
      : files_(files), encoders_(encoders), image_(image), settings_(settings), report_(report),
        interrupts_(interrupts) {}

  // "" on success, else the reason (the reader's text where the reader failed). A stop
  // asked of interrupts ends the conversion between two reads, the output discarded.
  // warned: the reader warned of the image (the warning is reported once). slot is the
  // job's number, for its progress.
  std::string convert(const Job& job, size_t slot, bool& warned);

 private:
  std::string convertOpened(const Job& job, size_t slot, uint32_t width, uint32_t height, bool& warned);

  const Files& files_;
  Encoders& encoders_;
  ImageSource& image_;
  const ConversionSettings& settings_;
  BatchReport& report_;
  const Interrupts& interrupts_;
};
