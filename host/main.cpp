// pcd2bmp: converts Photo CD image pacs to BMP files through the PX31PCD.dil format module
// that sits beside the program.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Batch.h"
#include "ExitCodes.h"
#include "Info.h"
#include "Jobs.h"
#include "Module.h"
#include "Options.h"
#include "Resolution.h"

namespace {

int usageError(const std::string& reason) {
  std::fprintf(stderr, "pcd2bmp: %s\nTry 'pcd2bmp --help'.\n", reason.c_str());
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  // Whole lines at a time: msvcrt leaves standard output and error unbuffered when they are
  // character devices (a terminal, or /dev/null under Wine) and then writes them byte by
  // byte, each byte a console check and a write, ~2 ms a line. Console flushes every line
  // and every drawing of the bar, so nothing waits in the buffer.
  std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
  std::setvbuf(stderr, nullptr, _IOFBF, BUFSIZ);
  Options options;
  std::string error = parseOptions(std::vector<std::string>(argv + 1, argv + argc), options);
  if (!error.empty()) return usageError(error);
  if (options.help) {
    std::fputs(usageText(), stdout);
    return kExitOk;
  }
  error = applyResolution(options.resolution);
  if (!error.empty()) return usageError(error);
  std::vector<Job> jobs;
  if (!options.info) {
    error = planJobs(options, jobs);
    if (!error.empty()) return usageError(error);
  }

  Module module;
  if (!module.load(error)) {
    std::fprintf(stderr, "pcd2bmp: %s\n", error.c_str());
    return kExitNoModule;
  }

  if (options.info) {
    Console console(false, 0);
    const size_t failed = showInfo(module, options.inputs, console);
    if (failed > 0)
      console.error(std::to_string(failed) + " of " + std::to_string(options.inputs.size()) +
                    " files could not be read");
    return failed > 0 ? kExitFailed : kExitOk;
  }

  Console console(!options.quiet && (options.progress || standardErrorIsTerminal()), jobs.size());
  const auto start = std::chrono::steady_clock::now();
  const BatchResult result = runBatch(
      module, jobs, ConversionSettings{options.stripRows, options.force}, options.threads, console);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f s", elapsed.count());
  console.error(std::to_string(result.converted) + " converted, " + std::to_string(result.failed) +
                " failed in " + seconds);
  return result.failed > 0 ? kExitFailed : kExitOk;
}
