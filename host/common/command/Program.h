#pragma once
// pcd2bmp from its arguments to its exit status, over a platform.
#include <string>
#include <vector>

#include "Conversion.h"
#include "DiscImages.h"
#include "Jobs.h"
#include "Options.h"
#include "Platform.h"
#include "Process.h"

// args are the arguments after the program's name; system is the program's own platform.
int runPcd2bmp(const std::vector<std::string>& args, const Platform& system);

// A run once its command line is read: its options, the settings presented to the reader, the
// rows' space, the jobs, the discs' notes and the folder of --bag ("" without it).
struct RunPlan {
  Options options;
  pcd::Settings settings;
  OutputSpace space;
  std::vector<Job> jobs;
  std::vector<std::string> notes;
  std::string bag;
};

// planRun's status when the run goes on to convert.
constexpr int kPlanned = -1;

// The run's first part: reads the command line, presents its settings to the reader, and
// plans the jobs over platform (a DiscPlatform over discs, which gets the disc images among
// the inputs), writing warnings to standard error. kPlanned, else the run's exit status:
// --help, --version and --info done, or a command line that is wrong.
int planRun(const std::vector<std::string>& args, const Platform& platform, DiscImages& discs, RunPlan& plan);

// The output folder, made unless no job can write (the discs' subfolders are made as their
// first outputs are written); false when it cannot be made, said on standard error.
bool makeOutputFolder(const Platform& platform, const Options& options, const std::vector<Job>& jobs);

// What the options and the presented settings set of each conversion.
ConversionSettings conversionSettings(const Options& options, const OutputSpace& space, const pcd::Settings& presented);

// Says why the command line is wrong and how to get help; returns the usage status.
int usageError(const Process& process, const std::string& reason);
