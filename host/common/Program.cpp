/*
 * Runs the program from its arguments to its exit status. The options are parsed first, then the
 * level and rendering are settled from them and the environment, inputs are expanded and turned
 * into jobs, folders are made, and the batch converts the jobs. Each stage passes its results on
 * in local variables, and a stage that fails writes its reason and returns the exit status that
 * fits it. Mistakes in the command line are looked for before the reader is loaded, and folders
 * are made only once it has loaded.
 */
#include "Program.h"

#include <chrono>
#include <cstdio>
#include <map>

#include "Batch.h"
#include "DiscFolders.h"
#include "DiscImages.h"
#include "DiscPlatform.h"
#include "ExitCodes.h"
#include "Folders.h"
#include "Info.h"
#include "Jobs.h"
#include "Options.h"
#include "LibrarySettings.h"
#include "pcd/rendering.h"
#include "Version.h"

namespace {

// Writes the reason itself, so a caller has only to return kExitNoModule on false.
bool loadReader(Platform& platform) {
  std::string error;
  if (platform.loadReader(error)) return true;
  platform.err().write("pcd2bmp: " + error + "\n");
  return false;
}

// BMP and JPEG files hold 8 bits a channel.
std::string checkDepth(pcd::Depth depth, const std::vector<Job>& jobs) {
  // 8 bits fit all the formats, so the jobs matter only at 16. There the first BMP or JPEG job
  // refuses the whole run: a PNG and a JPEG output together convert nothing.
  if (depth == pcd::Depth::Bytes) return {};
  for (const Job& job : jobs) {
    if (job.format == OutputFormat::Bmp || job.format == OutputFormat::Jpeg)
      return std::string("--depth 16 needs PNG or TIFF outputs: ") + nameOf(job.format) + " holds 8 bits a channel";
  }
  return {};
}

}  // namespace

int usageError(const Platform& platform, const std::string& reason) {
  platform.err().write("pcd2bmp: " + reason + "\nTry 'pcd2bmp --help'.\n");
  return kExitUsage;
}

int runPcd2bmp(const std::vector<std::string>& args, Platform& system) {
  // Pictures in disc images are read from the images; everything else from the system.
  DiscImages discs;
  // Declared after discs and system, which it is built on, so it is destroyed before discs.
  DiscPlatform platform(system, discs);
  Options options;
  std::string error = parseOptions(args, options);
  if (!error.empty()) return usageError(platform, error);
  // Answered before the environment is looked at, so a wrong value in a variable cannot keep the
  // help from being shown.
  if (options.help) {
    platform.out().write(usageText(platform.loadsModule()));
    return kExitOk;
  }
  // The program's own version is written before the reader is loaded, so it appears even when the
  // reader cannot be used and the status is kExitNoModule.
  if (options.version) {
    platform.out().write(std::string("pcd2bmp ") + kProgramVersion + "\n");
    if (!loadReader(platform)) return kExitNoModule;
    platform.out().write(platform.readerVersion() + "\n");
    return kExitOk;
  }
  std::string level, rendering;
  error = resolveSetting(kResolutionSetting, options.resolution, platform.environment(kResolutionSetting.variable),
                         level);
  // Resolved only when the first setting was accepted, so that its reason is not overwritten.
  if (error.empty()) {
    error = resolveSetting(kHighlightsSetting, options.highlights,
                           platform.environment(kHighlightsSetting.variable), rendering);
  }
  if (!error.empty()) return usageError(platform, error);
  platform.presentSettings(level, rendering);
  // Keep and clip keep the primaries and white of sRGB; full does not.
  pcd::Rendering chosen = pcd::Rendering::Keep;
  pcd::parseRendering(rendering.c_str(), chosen);
  const bool sRGB = chosen != pcd::Rendering::Full;
  std::vector<Job> jobs;
  std::vector<std::string> discFolders;
  // With --info this whole block is passed over: jobs and discFolders stay empty, and
  // options.inputs reaches showInfo as it was given.
  if (!options.info) {
    takeOutputOperand(options, platform);
    std::map<std::string, std::string> discOf;
    std::vector<std::pair<std::string, std::string>> missing;
    error = expandDiscFolders(platform, options.inputs, discOf);
    if (error.empty()) error = discs.expand(platform, options.inputs, discOf, missing);
    if (!error.empty()) {
      platform.err().write("pcd2bmp: " + error + "\n");
      return kExitFailed;
    }
    // Files of a disc that its image lacks: a warning, or with --strict the disc's failure.
    for (const auto& [image, lack] : missing) {
      platform.err().write("pcd2bmp: " + image + (options.strict ? ": not converted: " : ": warning: ") + lack +
                           (options.strict ? "; --strict refuses an incomplete disc\n" : "\n"));
    }
    // Tested after the loop, so that each missing file is named before --strict ends the run.
    // Without --strict the run goes on.
    if (options.strict && !missing.empty()) return kExitFailed;
    error = planJobs(options, platform, discOf, jobs, discFolders);
    // Needs the formats that planJobs has settled for the jobs, so it cannot come earlier.
    if (error.empty()) error = checkDepth(options.depth, jobs);
    if (!error.empty()) return usageError(platform, error);
  }
  if (!loadReader(platform)) return kExitNoModule;

  if (options.info) {
    // No progress bar and a count of 0, since there are no jobs here.
    Console console(platform.out(), platform.err(), false, false, 0);
    const size_t failed = showInfo(platform, options.inputs, sRGB, options.threads, console);
    if (failed > 0)
      console.error(std::to_string(failed) + " of " + std::to_string(options.inputs.size()) +
                    " files could not be read");
    return failed > 0 ? kExitFailed : kExitOk;
  }
  // Put first so that the output folder is made before any disc's folder. A folder that cannot be
  // made ends the run before a file is converted.
  if (!options.outputFolder.empty()) discFolders.insert(discFolders.begin(), options.outputFolder);
  for (const std::string& folder : discFolders) {
    if (makeFolders(platform, folder, error)) continue;
    platform.err().write("pcd2bmp: " + error + "\n");
    return kExitFailed;
  }

  // --quiet wins over --progress. Without either, the bar shows only when standard error is a
  // terminal.
  const bool showBar = !options.quiet && (options.progress || platform.err().isTerminal());
  Console console(platform.out(), platform.err(), showBar, options.threads == 1, jobs.size());
  // The callback holds platform by reference, so platform must outlive interrupts; the order of
  // declaration sees to that.
  Interrupts interrupts([&platform] { platform.endNow(kExitInterrupted); });
  platform.listenForInterrupts(interrupts);
  // Started after the reader is loaded and the folders are made, so the time reported leaves both
  // out.
  const auto start = std::chrono::steady_clock::now();
  const BatchResult result = runBatch(
      platform, jobs,
      ConversionSettings{options.stripRows, options.force, options.skipExisting, sRGB, options.quality, options.depth,
                         options.strict},
      options.threads, console, interrupts);
  if (const std::string existing = existingOutputsLine(result); !existing.empty()) console.error("pcd2bmp: " + existing);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f s", elapsed.count());
  console.error(summarize(result) + (result.interrupted ? " after " : " in ") + seconds);
  // An interruption outranks failures: a run stopped after two failed files returns
  // kExitInterrupted.
  if (result.interrupted) return kExitInterrupted;
  return result.failed > 0 ? kExitFailed : kExitOk;
}
