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

// A run once its command line is read: its options, the rows' space, the jobs, and the discs'
// subfolders of the output folder, to be made.
struct RunPlan {
  Options options;
  OutputSpace space;
  std::vector<Job> jobs;
  std::vector<std::string> discFolders;
};

// planRun's status when the run goes on to convert.
constexpr int kPlanned = -1;

// The run's first part: reads the command line, presents its settings to the reader, and
// plans the jobs over platform (a DiscPlatform over discs, which gets the disc images among
// the inputs), writing warnings to standard error. kPlanned, else the run's exit status:
// --help, --version and --info done, or a command line that is wrong.
int planRun(const std::vector<std::string>& args, const Platform& platform, DiscImages& discs, RunPlan& plan);

// The output folder and the discs' subfolders, made unless no job can write; false when one
// cannot be made, said on standard error.
bool makeOutputFolders(const Platform& platform, const RunPlan& plan);

// What the options set of each conversion.
ConversionSettings conversionSettings(const Options& options, const OutputSpace& space);

// Says why the command line is wrong and how to get help; returns the usage status.
int usageError(const Process& process, const std::string& reason);
