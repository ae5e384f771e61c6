#pragma once
// Which file each input is converted to.
#include <map>
#include <string>
#include <vector>

#include "Options.h"
#include "OutputFormat.h"
#include "PathRules.h"
#include "Platform.h"

struct Job {
  std::string input;
  std::string output;
  OutputFormat format = OutputFormat::Bmp;
  std::string error;  // why the output cannot be written at all: the job fails at once
};

// The input's name with its extension (if any) replaced by extension (".bmp").
std::string outputNameFor(const std::string& input, const char* extension, const PathRules& rules);

// folder joined with the last name of input, its extension replaced by extension. The
// separator added is the one the folder uses, else the input's, else the rules' own, so that
// names print as typed.
std::string outputNameInFolder(const std::string& input, const std::string& folder,
                               const char* extension, const PathRules& rules);

// With exactly two operands and neither an output name nor -o, the second names the output
// when it neither ends in .pcd nor is an image pac, an overview or a folder on disk: any
// name, whatever its extension (BMP when it has none known).
void takeOutputOperand(Options& options, const Platform& platform);

// One job per input, in the format of -f, else of the output name's extension, else BMP;
// the reason instead when -o names a file that is not a folder (a missing folder is made
// later), two inputs would go to the same output, or an output would replace its own input.
// A job whose output has a name the system cannot make carries the reason.
// Inputs in discOf stand for discs (DiscFolders.h, DiscImages.h), each with its disc's name:
// without -o their outputs go into the current folder; where they come from more than one
// disc, each disc's go into a subfolder of -o DIR (or of the current folder) named after
// the disc, which discFolders gets to be made.
std::string planJobs(const Options& options, const Platform& platform,
                     const std::map<std::string, std::string>& discOf, std::vector<Job>& jobs,
                     std::vector<std::string>& discFolders);
