#include "Program.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "Batch.h"
#include "DiscFolders.h"
#include "DiscImages.h"
#include "DiscPlatform.h"
#include "Encoders.h"
#include "ExitCodes.h"
#include "Files.h"
#include "Folders.h"
#include "ImageReader.h"
#include "Info.h"
#include "Jobs.h"
#include "LibrarySettings.h"
#include "Options.h"
#include "Version.h"
#include "pcd/ShownText.h"

namespace {

// One message line on standard error, shown safely: names and reasons come from files.
void tell(const Process& process, const std::string& line) { process.err().write(pcd::shownText(line) + "\n"); }

bool loadReader(const Platform& platform) {
  std::string error;
  if (platform.reader.load(error)) return true;
  tell(platform.process, "pcd2bmp: " + error);
  return false;
}

void warn(const Platform& platform, const std::string& warning) {
  tell(platform.process, "pcd2bmp: warning: " + warning);
}

bool anyJob(const std::vector<Job>& jobs, OutputFormat format) {
  return std::any_of(jobs.begin(), jobs.end(), [format](const Job& job) { return job.format == format; });
}

// BMP and JPEG files hold 8 bits a channel.
std::string checkDepth(pcd::Depth depth, const std::vector<Job>& jobs) {
  if (depth == pcd::Depth::Bytes) return {};
  for (const OutputFormat format : {OutputFormat::Bmp, OutputFormat::Jpeg}) {
    if (anyJob(jobs, format))
      return std::string("--depth 16 needs PNG or TIFF outputs: ") + nameOf(format) + " holds 8 bits a channel";
  }
  return {};
}

// JPEG's subsampling: as asked, else by the quality.
Subsampling subsamplingOf(const Options& options) {
  return options.subsampling.value_or(defaultSubsampling(options.quality.value_or(kDefaultJpegQuality)));
}

// The options that would do nothing in this conversion, each said once, and JPEG's chroma
// where the encoder writes it otherwise than asked or by default.
void warnOfIdleOptions(const Platform& platform, const Options& options, const std::vector<Job>& jobs) {
  const bool jpeg = anyJob(jobs, OutputFormat::Jpeg);
  if (options.quality && !jpeg) {
    warn(platform, "--quality does nothing: no output is JPEG");
  } else if (options.quality && !platform.encoders.honoursQuality()) {
    warn(platform, "--quality does nothing here: the imaging component's JPEG encoder ignores it");
  }
  std::string written;
  if (options.subsampling && !jpeg) {
    warn(platform, "--subsampling does nothing: no output is JPEG");
  } else if (jpeg && !platform.encoders.honoursSubsampling(subsamplingOf(options), written)) {
    warn(platform, "the imaging component's JPEG encoder writes chroma at " + written + " where " +
                       subsamplingName(subsamplingOf(options)) + " is asked: it ignores --subsampling");
  }
}

// The colours that a file would hold otherwise than its reader takes them: BMP carries no
// profile, so its readers take any space for sRGB; and 8 bits are too few for ProPhoto's
// gamut and for linear light, whose steps band (shadows, saturated colours).
void warnOfColour(const Platform& platform, const pcd::OutputColour& colour, pcd::Depth depth,
                  const std::vector<Job>& jobs) {
  const std::string space = pcd::describeSpace(colour.space, colour.white);
  if (!colour.isStandardSrgb() && anyJob(jobs, OutputFormat::Bmp)) {
    warn(platform, "BMP holds no colour profile: the BMP outputs' pixels are in " + space +
                       ", which readers take for sRGB; PNG, TIFF and JPEG carry the profile");
  }
  const bool coarse = colour.space == pcd::ColourSpace::ProPhoto || colour.space == pcd::ColourSpace::Linear;
  if (coarse && depth == pcd::Depth::Bytes && !std::all_of(jobs.begin(), jobs.end(), [](const Job& job) {
        return job.format == OutputFormat::Bmp;
      })) {
    warn(platform, space + " at 8 bits a channel bands: its steps are coarser than sRGB's (--depth 16 with PNG or "
                   "TIFF outputs keeps them)");
  }
}

int showInfoOf(const Platform& platform, const Options& options, const OutputSpace& space) {
  if (options.print0) warn(platform, "--print0 does nothing with --info, which writes no output");
  Console console(platform.process.out(), platform.process.err(), false, false, 0);
  return showInfo(platform, options.inputs, space, options.threads, console) > 0 ? kExitFailed : kExitOk;
}

// The output folder and the discs' subfolders, made unless no job can write.
bool makeOutputFolders(const Platform& platform, const Options& options, const std::vector<Job>& jobs,
                       std::vector<std::string> folders) {
  if (std::all_of(jobs.begin(), jobs.end(), [](const Job& job) { return !job.error.empty(); })) return true;
  if (!options.outputs.folder.empty()) folders.insert(folders.begin(), options.outputs.folder);
  std::string error;
  for (const std::string& folder : folders) {
    if (makeFolders(platform.files, folder, error)) continue;
    tell(platform.process, "pcd2bmp: " + error);
    return false;
  }
  return true;
}

int convert(const Platform& platform, const Options& options, const std::vector<Job>& jobs,
            const std::vector<std::string>& discFolders, const OutputSpace& space) {
  const Process& process = platform.process;
  if (!makeOutputFolders(platform, options, jobs, discFolders)) return kExitFailed;
  const bool showBar = options.progress || (!options.quiet && process.err().isTerminal());
  Console console(process.out(), process.err(), showBar, options.threads == 1, jobs.size(),
                  options.print0 ? '\0' : '\n');
  const Interrupts& interrupts = platform.process.listenForInterrupts(kExitInterrupted);
  const auto start = std::chrono::steady_clock::now();
  const ConversionSettings settings{options.stripRows, options.force, options.skipExisting, space,
                                    options.quality.value_or(kDefaultJpegQuality), options.depth, options.strict,
                                    subsamplingOf(options)};
  const BatchResult result = runBatch(platform, jobs, settings, options.threads, console, interrupts);
  if (const std::string existing = existingOutputsLine(result); !existing.empty())
    console.error("pcd2bmp: " + existing);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f s", elapsed.count());
  console.error(summarize(result) + (result.interrupted ? " after " : " in ") + seconds);
  if (result.interrupted) return kExitInterrupted;
  return result.failed > 0 ? kExitFailed : kExitOk;
}

}  // namespace

int usageError(const Process& process, const std::string& reason) {
  tell(process, "pcd2bmp: " + reason);
  process.err().write("Try 'pcd2bmp --help'.\n");
  return kExitUsage;
}

int runPcd2bmp(const std::vector<std::string>& args, const Platform& system) {
  // Pictures in disc images are read from the images; everything else from the system.
  DiscImages discs;
  const DiscPlatform discPlatform(system, discs);
  const Platform& platform = discPlatform.platform();
  const Process& process = platform.process;
  Options options;
  std::string error = parseOptions(args, options);
  if (!error.empty()) return usageError(process, error);
  if (options.help) {
    process.out().write(usageText(platform.reader.loadsModule()));
    return kExitOk;
  }
  if (options.version) {
    process.out().write(std::string("pcd2bmp ") + kProgramVersion + "\n");
    if (!loadReader(platform)) return kExitNoModule;
    process.out().write(platform.reader.version() + "\n");
    return kExitOk;
  }
  pcd::Settings settings;
  error = settingsForRun(options.settings, process, settings);
  if (!error.empty()) return usageError(process, error);
  const OutputSpace space = outputSpace(settings.colour);
  if (space.profile.empty()) {
    tell(process, "pcd2bmp: the ICC profile of " + space.description + " could not be built");
    return kExitFailed;
  }
  if (options.info) {
    platform.reader.present(settings);
    return loadReader(platform) ? showInfoOf(platform, options, space) : kExitNoModule;
  }

  takeOutputOperand(options.inputs, options.outputs, platform.files);
  std::vector<Input> inputs = expandFolders(platform.files, options.inputs);
  std::vector<DiscNotice> notices;
  discs.expand(platform.files, inputs, notices);
  // What a disc loses by its image: a warning, or with --strict the disc's failure; notes
  // are warnings.
  bool refused = false;
  for (const DiscNotice& notice : notices) {
    const bool refuses = notice.loss && options.strict;
    refused = refused || refuses;
    tell(process, "pcd2bmp: " + notice.image + (refuses ? ": not converted: " : ": warning: ") + notice.text +
                      (refuses ? "; --strict refuses an incomplete disc" : ""));
  }
  if (refused) return kExitFailed;
  std::vector<Job> jobs;
  std::vector<std::string> discFolders;
  std::string warning;
  error = planJobs(inputs, options.outputs, platform.files, jobs, warning, discFolders);
  if (error.empty()) error = checkDepth(options.depth, jobs);
  if (!error.empty()) return usageError(process, error);
  settings.threads = threadsPerPicture(jobs.size(), options.threads, defaultThreads());
  platform.reader.present(settings);
  if (!loadReader(platform)) return kExitNoModule;
  if (!warning.empty()) warn(platform, warning);
  for (const Job& job : jobs) {
    if (!job.clashesWith.empty())
      warn(platform, job.input + ": written to " + job.output + ", since " + job.clashesWith + "'s output has its name");
  }
  warnOfIdleOptions(platform, options, jobs);
  warnOfColour(platform, settings.colour, options.depth, jobs);
  return convert(platform, options, jobs, discFolders, space);
}
