#pragma once
// Converting many files on several threads, each with its own image source.
#include <cstddef>
#include <string>
#include <vector>

#include "BatchReport.h"
#include "Conversion.h"
#include "Interrupts.h"
#include "Jobs.h"
#include "Platform.h"

struct BatchResult {
  size_t converted = 0;
  size_t warned = 0;   // of the converted, those the reader warned of
  size_t skipped = 0;  // their outputs existed, and settings.skipExisting left them alone
  size_t failed = 0;
  size_t existing = 0;  // of the failed, those whose outputs existed already
  bool interrupted = false;  // a stop was asked
};

// Converts every job, threads at a time, each thread with its own image source, until
// interrupts ask to stop; reports each result as it comes: each output's name, each failure.
// A job that fails, whatever the reason, fails alone.
BatchResult runBatch(const Platform& platform, const std::vector<Job>& jobs, const ConversionSettings& settings,
                     unsigned threads, BatchReport& report, const Interrupts& interrupts);

// The decoder's threads for each picture of a batch of `pictures`, converted `threads` at a
// time on a machine of `processors`: all of them for a single picture, one each once the
// pictures are at least as many as the processors, and in between the processors shared
// among the pictures converted at once.
unsigned threadsPerPicture(size_t pictures, unsigned threads, unsigned processors);

// "12 converted (2 with warnings), 2 skipped, 0 failed", then ", interrupted" when it was.
std::string summarize(const BatchResult& result);

// "24 outputs exist already: -n skips them, --force replaces them" for a batch that failed
// on more than one existing output, else "".
std::string existingOutputsLine(const BatchResult& result);
