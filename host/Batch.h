#pragma once
// Converting many files on several threads, each with its own image handles.
#include <cstddef>
#include <vector>

#include "Console.h"
#include "Conversion.h"
#include "Jobs.h"
#include "Module.h"

struct BatchResult {
  size_t converted = 0;
  size_t failed = 0;
};

// Converts every job, threads at a time; reports each result on the console as it comes.
BatchResult runBatch(const Module& module, const std::vector<Job>& jobs,
                     const ConversionSettings& settings, unsigned threads, Console& console);
