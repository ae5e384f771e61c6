/*
 * Runs pcd2bmp from its arguments to an exit status. runPcd2bmp parses the options, answers help,
 * version, info and verify early, then expands the inputs, plans the jobs and hands them to
 * extract or convert. The stages are ordered so that a wrong command line is refused before an
 * output folder is made, and so that the settings are presented to the reader before it loads for
 * --info or a conversion. Platform supplies files, reader, encoders and process throughout, and
 * convert swaps its files for hashing ones when a manifest is wanted.
 */
#include "Program.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "Batch.h"
#include "DiscFolderRules.h"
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
#include "LetterCase.h"
#include "LibrarySettings.h"
#include "Bag.h"
#include "Extract.h"
#include "HashingFiles.h"
#include "Manifest.h"
#include "Options.h"
#include "Version.h"
#include "pcd/ShownText.h"

namespace {

// One message line on standard error, shown safely: names and reasons come from files.
void tell(const Process& process, const std::string& line) { process.err().write(pcd::shownText(line) + "\n"); }

// Says the reason itself, so a caller only has to return kExitNoModule on false.
bool loadReader(const Platform& platform) {
  std::string error;
  if (platform.reader.load(error)) return true;
  tell(platform.process, "pcd2bmp: " + error);
  return false;
}

void warn(const Platform& platform, const std::string& warning) {
  tell(platform.process, "pcd2bmp: warning: " + warning);
}

// Looks at the format alone, so a job that already carries an error counts as well.
bool anyJob(const std::vector<Job>& jobs, OutputFormat format) {
  return std::any_of(jobs.begin(), jobs.end(), [format](const Job& job) { return job.format == format; });
}

// BMP and JPEG files hold 8 bits a channel.
std::string checkDepth(pcd::Depth depth, const std::vector<Job>& jobs) {
  if (depth == pcd::Depth::Bytes) return {};
  // The first format found gives the message: with both BMP and JPEG outputs, BMP is named.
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
  // At most one of the two --quality warnings is given: the encoder is asked only when some output
  // is JPEG.
  if (options.quality && !jpeg) {
    warn(platform, "--quality does nothing: no output is JPEG");
  } else if (options.quality && !platform.encoders.honoursQuality()) {
    warn(platform, "--quality does nothing here: the imaging component's JPEG encoder ignores it");
  }
  std::string written;
  if (options.subsampling && !jpeg) {
    warn(platform, "--subsampling does nothing: no output is JPEG");
  } else if (jpeg && !platform.encoders.honoursSubsampling(subsamplingOf(options), written)) {
    // Reached only when honoursSubsampling returns false; written then names the chroma that the
    // encoder uses instead.
    warn(platform, "the imaging component's JPEG encoder writes chroma at " + written + " where " +
                       subsamplingName(subsamplingOf(options)) + " is asked: it ignores --subsampling");
  }
}

// Of each disc's files, the pictures numbered so and the overview.
void keepPictures(const std::vector<std::pair<uint32_t, uint32_t>>& ranges, const PathRules& rules,
                  std::vector<Input>& inputs) {
  // Inputs that come from no disc, and those that carry discPacs, pass untouched: the ranges
  // choose only among a disc's numbered pictures.
  const auto taken = [&](const Input& input) {
    if (input.disc.empty() || !input.discPacs.empty() || sameLetters(input.path.c_str() + nameStartOf(input.path, rules), "overview.pcd"))
      return true;
    const uint32_t number = pictureNumber(input.path.substr(nameStartOf(input.path, rules)));
    // Both ends of a range count, and one matching range is enough: with 3-5 and 9-9, pictures 3,
    // 4, 5 and 9 stay.
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const auto& range) { return number >= range.first && number <= range.second; });
  };
  inputs.erase(std::remove_if(inputs.begin(), inputs.end(), [&](const Input& input) { return !taken(input); }),
               inputs.end());
}

int verifyBags(const Platform& platform, const Options& options) {
  Console console(platform.process.out(), platform.process.err(), false, false, 0);
  bool whole = true;
  // verifyBag stands before "&& whole" so that it runs for each bag; the other way round, the
  // first bad bag would end the checks of those after it.
  for (const std::string& bag : options.inputs) whole = verifyBag(platform.files, bag, options.threads, console) == 0 && whole;
  return whole ? kExitOk : kExitFailed;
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
  // Outputs that are all BMP are left out, since the advice to use --depth 16 cannot apply to
  // them. One output of another format is enough for the warning.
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
  // A count above zero from showInfo makes the whole run fail, though the other inputs have been
  // shown.
  return showInfo(platform, options.inputs, space, options.threads, options.json, console) > 0 ? kExitFailed : kExitOk;
}

// The output folder, made unless no job can write; the discs' subfolders are made as their
// first outputs are written.
bool makeOutputFolder(const Platform& platform, const Options& options, const std::vector<Job>& jobs) {
  // An empty job list also counts as "no job can write", so no folder is made for it.
  if (std::all_of(jobs.begin(), jobs.end(), [](const Job& job) { return !job.error.empty(); })) return true;
  std::string error;
  if (options.outputs.folder.empty() || makeFolders(platform.files, options.outputs.folder, error)) return true;
  tell(platform.process, "pcd2bmp: " + error);
  return false;
}

// Copies files out without the reader, which is why runPcd2bmp comes here before loading it. One
// failed file makes the status kExitFailed, even when others were extracted.
int extract(const Platform& platform, const Options& options, const DiscImages& discs, const std::vector<Job>& jobs) {
  if (!makeOutputFolder(platform, options, jobs)) return kExitFailed;
  Console console(platform.process.out(), platform.process.err(), false, false, 0, options.print0 ? '\0' : '\n');
  const ExtractResult result = extractFiles(platform.files, discs, jobs, options.force, options.strict, console);
  console.error(std::to_string(result.extracted) + " extracted, " + std::to_string(result.failed) + " failed");
  return result.failed > 0 ? kExitFailed : kExitOk;
}

// What --manifest needs of the run besides the jobs.
struct RunRecord {
  // The references point at objects owned by runPcd2bmp, so a record must not outlive that call;
  // convert uses it only while it runs.
  const std::vector<std::string>& arguments;
  const DiscImages& discs;
  const std::vector<std::string>& notes;
  std::string bag;  // -o DIR of --bag
};

// Runs the batch and then, in this order, writes the manifests, the bag and the summary. A failure
// to write the manifest or the bag is kept in unwritten, so that the summary still appears and the
// status still tells of it.
int convert(const Platform& system, const Options& options, const std::vector<Job>& jobs,
            const pcd::Settings& presented, const OutputSpace& space, const RunRecord& record) {
  // With --manifest, each output is hashed as it is written and each image while the batch runs.
  HashingFiles hashing(system.files);
  // Everything below must go through this platform rather than system, or outputs would be written
  // without being hashed and the manifest would lack their digests.
  const Platform platform = options.manifest ? Platform{hashing, system.reader, system.encoders, system.process} : system;
  const Process& process = platform.process;
  if (!makeOutputFolder(platform, options, jobs)) return kExitFailed;
  // --progress shows the bar even with --quiet or when standard error is no terminal; without it,
  // both --quiet and a redirected standard error suppress the bar.
  const bool showBar = options.progress || (!options.quiet && process.err().isTerminal());
  Console console(process.out(), process.err(), showBar, options.threads == 1, jobs.size(),
                  options.print0 ? '\0' : '\n');
  const Interrupts& interrupts = platform.process.listenForInterrupts(kExitInterrupted);
  const auto start = std::chrono::steady_clock::now();
  const ConversionSettings settings{options.stripRows, options.force, options.skipExisting, space,
                                    options.quality.value_or(kDefaultJpegQuality), options.depth, options.strict,
                                    subsamplingOf(options), presentedSettings(presented)};
  ManifestReport manifest(console, jobs);
  std::unique_ptr<ImageDigests> images;
  if (options.manifest) images = std::make_unique<ImageDigests>(platform.files, record.discs);
  // The cast gives both arms of the choice one type, BatchReport. The manifest report was built
  // over console, and it takes the batch's reports only when a manifest is wanted.
  const BatchResult result = runBatch(platform, jobs, settings, options.threads,
                                      options.manifest ? static_cast<BatchReport&>(manifest) : console, interrupts);
  std::string unwritten;
  const ManifestRun run{std::string("pcd2bmp ") + kProgramVersion, record.arguments, settings.presented,
                        options.outputs.folder, record.notes, result.interrupted};
  if (options.manifest) {
    unwritten = writeManifests(hashing, jobs, manifest, record.discs, *images, run);
    if (!unwritten.empty()) console.error("pcd2bmp: the manifest cannot be written: " + unwritten);
  }
  // The bag comes after the manifests and only if they were written and the run was not
  // interrupted, so that a partial payload is not finished as a bag.
  if (!record.bag.empty() && unwritten.empty() && !result.interrupted) {
    unwritten = writeBag(hashing, record.bag, run.program, options.threads);
    if (!unwritten.empty()) console.error("pcd2bmp: the bag cannot be written: " + unwritten);
  }
  if (const std::string existing = existingOutputsLine(result); !existing.empty())
    console.error("pcd2bmp: " + existing);
  // The time is taken here, so it includes the manifest and the bag as well as the conversions.
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f s", elapsed.count());
  console.error(summarize(result) + (result.interrupted ? " after " : " in ") + seconds);
  // An interruption outranks failures: a run with both returns kExitInterrupted.
  if (result.interrupted) return kExitInterrupted;
  return result.failed > 0 || !unwritten.empty() ? kExitFailed : kExitOk;
}

}  // namespace

// The reason goes through tell because it can quote arguments; the help line is fixed text and is
// written as it is.
int usageError(const Process& process, const std::string& reason) {
  tell(process, "pcd2bmp: " + reason);
  process.err().write("Try 'pcd2bmp --help'.\n");
  return kExitUsage;
}

int runPcd2bmp(const std::vector<std::string>& args, const Platform& system) {
  // Pictures in disc images are read from the images; everything else from the system.
  DiscImages discs;
  // discs is still empty here and is filled by expand further down, before jobs are planned. It is
  // declared first so that it outlives the platform built over it.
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
    // The program's own version is written before the reader is loaded, so it appears even when
    // loading fails and the status is kExitNoModule.
    process.out().write(std::string("pcd2bmp ") + kProgramVersion + "\n");
    if (!loadReader(platform)) return kExitNoModule;
    process.out().write(platform.reader.version() + "\n");
    return kExitOk;
  }
  pcd::Settings settings;
  error = settingsForRun(options.settings, process, settings);
  if (!error.empty()) return usageError(process, error);
  // The module and its library turn each picture as its header says, and no otherwise.
  if (options.rotation != pcd::kHeaderRotation && platform.reader.loadsModule())
    return usageError(process, "--rotate: this build reads through the format module, which turns each picture as "
                               "its header says; the native pcd2bmp and libphotocd turn it otherwise");
  settings.rotation = options.rotation;
  const OutputSpace space = outputSpace(settings.colour);
  // An empty profile is the sign of failure here. Stopping now keeps --info and conversions from
  // going on with a space that has no profile.
  if (space.profile.empty()) {
    tell(process, "pcd2bmp: the ICC profile of " + space.description + " could not be built");
    return kExitFailed;
  }
  if (options.info) {
    platform.reader.present(settings);
    return loadReader(platform) ? showInfoOf(platform, options, space) : kExitNoModule;
  }
  // Verifying reads bags, not pictures, so it returns without loading the reader.
  if (options.verify) return verifyBags(platform, options);
  std::string bag;
  if (options.bag) {
    // The bag's own folder is kept before the output folder is replaced by the payload folder
    // inside it; convert needs both. A bag also turns the manifest on, whether or not --manifest
    // was given.
    bag = options.outputs.folder;
    options.outputs.folder = bagPayloadFolder(bag, platform.files.pathRules());
    options.manifest = true;
  }

  // Settles which operand is the output while the operands are still as typed; after expansion a
  // folder would have become many inputs.
  takeOutputOperand(options.inputs, options.outputs, platform.files);
  std::vector<Input> inputs = expandFolders(platform.files, options.inputs);
  std::vector<DiscNotice> notices;
  std::vector<std::string> notes;
  discs.expand(platform.files, inputs, notices, notes);
  // Checked before --pictures trims the list, so a disc is refused with a single output name even
  // if the ranges would leave one picture.
  if (!options.outputs.name.empty() && std::any_of(inputs.begin(), inputs.end(), [](const Input& input) {
        return !input.disc.empty() && !input.named;
      }))
    return usageError(process, options.outputs.name + ": a disc stands for many pictures, which one output name " +
                                   "cannot take (-o DIR writes them into a folder)");
  for (const std::string& note : notes) tell(process, "pcd2bmp: note: " + note);
  if (!options.pictures.empty()) keepPictures(options.pictures, platform.files.pathRules(), inputs);
  // What a disc loses by its image: a warning, or with --strict the disc's failure; notes
  // are warnings.
  bool refused = false;
  for (const DiscNotice& notice : notices) {
    const bool refuses = notice.loss && options.strict;
    // The loop goes on after a refusal so that the notices of every disc are said before the run
    // stops.
    refused = refused || refuses;
    tell(process, "pcd2bmp: " + notice.image + (refuses ? ": not converted: " : ": warning: ") + notice.text +
                      (refuses ? "; --strict refuses an incomplete disc" : ""));
  }
  if (refused) return kExitFailed;
  std::vector<Job> jobs;
  std::string warning;
  error = planJobs(inputs, options.outputs, platform.files, jobs, warning);
  // The depth is checked only once planning has succeeded, since it needs the format of each job;
  // the first error found is the one reported.
  if (error.empty()) error = checkDepth(options.depth, jobs);
  if (!error.empty()) return usageError(process, error);
  if (options.extract) return extract(platform, options, discs, jobs);
  // The share of threads depends on the number of jobs, so it is set after planning, and before
  // present so that the reader gets it.
  settings.threads = threadsPerPicture(jobs.size(), options.threads, defaultThreads());
  platform.reader.present(settings);
  if (!loadReader(platform)) return kExitNoModule;
  // Held back until the reader has loaded, so a run that ends there, or one with --extract, does
  // not show it.
  if (!warning.empty()) warn(platform, warning);
  for (const Job& job : jobs) {
    if (!job.clashesWith.empty())
      warn(platform, job.input + ": written to " + job.output + ", since " + job.clashesWith + "'s output has its name");
  }
  warnOfIdleOptions(platform, options, jobs);
  warnOfColour(platform, settings.colour, options.depth, jobs);
  return convert(platform, options, jobs, settings, space, RunRecord{args, discs, notes, bag});
}
