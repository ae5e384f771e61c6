#pragma once
// pcd2bmp's command line: its options, one entry each in Options.cpp's table, which the
// parser and --help both read.
#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "Jobs.h"
#include "LibrarySettings.h"
#include "Subsampling.h"
#include "pcd/Depth.h"

// -j's default: one thread for each processor, at most kDefaultThreadsLimit, since each
// file is converted on its own; 1 where the system does not tell.
constexpr unsigned kDefaultThreadsLimit = 16;
unsigned defaultThreads();

struct Options {
  std::vector<std::string> inputs;  // files and folders
  OutputChoice outputs;             // OUT (only with a single input), -o DIR, -f FORMAT
  unsigned threads = defaultThreads();  // -j N
  uint32_t stripRows = 16;              // --strip N
  SettingChoices settings;              // --resolution, --highlights, --colour, --white, --exposure
  std::optional<int> quality;           // --quality N, of JPEG outputs; else kDefaultJpegQuality
  std::optional<Subsampling> subsampling;  // --subsampling, of JPEG outputs; else by the quality
  pcd::Depth depth = pcd::Depth::Bytes;  // --depth 8|16, of PNG and TIFF outputs
  int8_t rotation = pcd::kHeaderRotation;  // --rotate, as a rotation code
  bool info = false;
  bool json = false;  // --json: --info's facts as one JSON document
  bool manifest = false;  // --manifest: each output folder's pcd2bmp-manifest.json
  bool bag = false;       // --bag: -o DIR as a BagIt bag, the outputs under DIR/data
  bool verify = false;    // --verify: each operand a bag to check again
  bool extract = false;   // --extract: disc images' original files, not converted
  // --pictures 1-5,9: the pictures of each disc to take, by their numbers, from..to each;
  // empty for all.
  std::vector<std::pair<uint32_t, uint32_t>> pictures;
  bool quiet = false;
  bool progress = false;      // the bar even when standard error is not a terminal
  bool print0 = false;        // each output's name ends with a NUL, not a line end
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
