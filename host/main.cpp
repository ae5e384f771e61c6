// pcd2bmp: converts Photo CD image pacs to BMP files through the PX31PCD.dil format module
// that sits beside the program.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Batch.h"
#include "CodePage.h"
#include "ExitCodes.h"
#include "Folders.h"
#include "Info.h"
#include "Interrupts.h"
#include "Jobs.h"
#include "Module.h"
#include "Options.h"
#include "OutputFile.h"
#include "Resolution.h"
#include "StandardStream.h"
#include "Version.h"

namespace {

void writeOut(const std::string& text) { StandardStream(STD_OUTPUT_HANDLE).write(text); }
void writeError(const std::string& text) { StandardStream(STD_ERROR_HANDLE).write(text); }

// Returns the exit code as well, so that a caller can report and leave in one statement.
int usageError(const std::string& reason) {
  writeError("pcd2bmp: " + reason + "\nTry 'pcd2bmp --help'.\n");
  return kExitUsage;
}

// The arguments after the program's name in the process's code page, which the program's
// manifest makes UTF-8; false with the reason when one holds a character it lacks.
bool narrowArguments(int argc, wchar_t** argv, std::vector<std::string>& args, std::string& error) {
  // Counting starts after the program's name, so the number in the message is the argument's place
  // on the command line.
  for (int i = 1; i < argc; ++i) {
    std::string arg;
    if (!fromWide(argv[i], CP_ACP, arg)) {
      error = "argument " + std::to_string(i) + " holds a character that code page " +
              std::to_string(GetACP()) + " lacks";
      return false;
    }
    args.push_back(std::move(arg));
  }
  return true;
}

// Reports the failure itself; callers have only to return kExitNoModule.
bool loadModule(Module& module) {
  std::string error;
  if (module.load(error)) return true;
  writeError("pcd2bmp: " + error + "\n");
  return false;
}

}  // namespace

// Checks run in order: arguments, options, resolution, jobs, and only then the module. A mistake
// on the command line is thus reported as a usage error even where the module cannot be loaded.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  std::string error;
  if (!narrowArguments(argc, argv, args, error)) return usageError(error);
  Options options;
  error = parseOptions(args, options);
  if (!error.empty()) return usageError(error);
  // Answered before the module is loaded, so that help works without it.
  if (options.help) {
    writeOut(usageText());
    return kExitOk;
  }
  Module module;
  if (options.version) {
    // Written before the load, so that the program's own version appears even when the module's
    // cannot.
    writeOut(std::string("pcd2bmp ") + kProgramVersion + "\n");
    if (!loadModule(module)) return kExitNoModule;
    writeOut("module: " + module.version() + "\n");
    return kExitOk;
  }
  error = applyResolution(options.resolution);
  if (!error.empty()) return usageError(error);
  std::vector<Job> jobs;
  // Only conversions need jobs; --info goes through options.inputs directly.
  if (!options.info) {
    error = planJobs(options, jobs);
    if (!error.empty()) return usageError(error);
  }
  if (!loadModule(module)) return kExitNoModule;

  if (options.info) {
    // No progress bar and no jobs to count: this console serves the listing and its messages.
    Console console(false, false, 0);
    // One unreadable file is enough for kExitFailed. With 2 failures among 5 inputs the closing
    // line says "2 of 5 files could not be read".
    const size_t failed = showInfo(module, options.inputs, console);
    if (failed > 0)
      console.error(std::to_string(failed) + " of " + std::to_string(options.inputs.size()) +
                    " files could not be read");
    return failed > 0 ? kExitFailed : kExitOk;
  }
  // Comes after the module's load, so that a run ended by a missing module does not get as far as
  // making this folder.
  if (!options.outputFolder.empty() && !makeFolders(options.outputFolder, error)) {
    writeError("pcd2bmp: " + error + "\n");
    return kExitFailed;
  }

  // Asking for progress shows the bar even when standard error is redirected; quiet overrules both
  // that and the console check.
  const bool showBar =
      !options.quiet && (options.progress || StandardStream(STD_ERROR_HANDLE).isConsole());
  Console console(showBar, options.threads == 1, jobs.size());
  Interrupts interrupts([] { endProcessLeavingNoTemporary(kExitInterrupted); });
  // Listening starts before the batch, so that an interrupt during its first job is already
  // handled.
  listenForInterrupts(interrupts);
  // A steady clock, so that setting the system's time during the batch does not change the
  // duration shown.
  const auto start = std::chrono::steady_clock::now();
  const BatchResult result = runBatch(
      module, jobs, ConversionSettings{options.stripRows, options.force, options.skipExisting},
      options.threads, console, interrupts);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f s", elapsed.count());
  console.error(summarize(result) + (result.interrupted ? " after " : " in ") + seconds);
  // Tested before the failures: a batch that was interrupted and also had failed jobs returns
  // kExitInterrupted.
  if (result.interrupted) return kExitInterrupted;
  return result.failed > 0 ? kExitFailed : kExitOk;
}
