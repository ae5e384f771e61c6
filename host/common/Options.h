#pragma once
// pcd2bmp's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "OutputFormat.h"
#include "Subsampling.h"
#include "pcd/depth.h"

// -j's default: one thread for each processor, at most kDefaultThreadsLimit, since each
// file is converted on its own; 1 where the system does not tell.
constexpr unsigned kDefaultThreadsLimit = 16;
unsigned defaultThreads();

// JPEG's quality, 1 to 100, as its encoders take it.
constexpr int kDefaultQuality = 95;

struct Options {
  std::vector<std::string> inputs;
  std::string output;        // OUT.bmp (or .png, .tif, .tiff), only with a single input
  std::string outputFolder;  // -o DIR
  unsigned threads = defaultThreads();  // -j N
  uint32_t stripRows = 16;   // --strip N
  std::string resolution;    // --resolution LEVEL, a name pcd::parseLevel takes; empty: not given
  std::string highlights;    // --highlights RENDERING, a name pcd::parseRendering takes; empty: not given
  std::string colour;        // --colour SPACE, a name pcd::parseColourSpace takes; empty: not given
  std::string white;         // --white WHITE, a name pcd::parseWhite takes; empty: not given
  std::string exposure;      // --exposure EV, as pcd::parseExposure takes it; empty: not given
  std::optional<Subsampling> subsampling;  // --subsampling, of JPEG outputs; else by the quality
  std::optional<OutputFormat> format;  // -f FORMAT; else by OUT's extension, else BMP
  int quality = kDefaultQuality;       // --quality N, of JPEG outputs
  pcd::Depth depth = pcd::Depth::Bytes;  // --depth 8|16, of PNG and TIFF outputs
  bool info = false;
  bool quiet = false;
  bool progress = false;  // the bar even when standard error is not a terminal
  bool force = false;         // replace existing outputs
  bool skipExisting = false;  // -n: leave existing outputs alone
  bool strict = false;        // --strict: a file the reader warns of fails, unwritten
  bool help = false;
  bool version = false;
};

constexpr unsigned kMaxThreads = 64;
// The format module addresses rows with 16-bit values.
constexpr uint32_t kMaxStripRows = 32767;

// Fills options from the arguments after the program name; returns the reason the command
// line is wrong, or an empty string.
std::string parseOptions(const std::vector<std::string>& args, Options& options);

// The usage text of the program that reads through the format module (module), or through
// the decoder built in.
std::string usageText(bool module);
