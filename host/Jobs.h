#pragma once
// Which file each input is converted to.
#include <string>
#include <vector>

#include "Options.h"

struct Job {
  std::string input;
  std::string output;
};

// The input's name with its extension (if any) replaced by .bmp.
std::string bmpNameFor(const std::string& input);

// folder joined with the last component of input, its extension replaced by .bmp.
std::string bmpNameInFolder(const std::string& input, const std::string& folder);

// One job per input; the reason instead when -o names no folder, two inputs would go to
// the same output, or an output would replace its own input.
std::string planJobs(const Options& options, std::vector<Job>& jobs);
