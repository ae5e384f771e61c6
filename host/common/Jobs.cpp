/*
 * Works out the output name and format of every input and refuses a plan in which files would
 * overwrite one another. takeOutputOperand may first turn a second operand into the output name,
 * so it has to run before planJobs, which reads options.output. planJobs then names each output,
 * checks it and adds a job. A returned reason condemns the whole plan, even though jobs may
 * already hold earlier entries, while a reason inside a job fails that job alone.
 */
#include "Jobs.h"

#include <set>

#include "LetterCase.h"
#include "PacHeader.h"

namespace {

// The separator the user wrote last in the folder, else in the input, else the rules' own.
char separatorFor(const std::string& folder, const std::string& input, const PathRules& rules) {
  for (const std::string* path : {&folder, &input}) {
    // With folder "out" and input "scans/a.pcd" the folder has no separator, so the input's "/" is
    // used.
    const size_t at = path->find_last_of(rules.separators);
    if (at != std::string::npos) return (*path)[at];
  }
  return rules.separator;
}

}  // namespace

std::string outputNameFor(const std::string& input, const char* extension, const PathRules& rules) {
  const size_t dot = input.find_last_of('.');
  // A dot that starts the name (".pcd") begins the name, not an extension.
  const bool hasExtension = dot != std::string::npos && dot > nameStartOf(input, rules);
  return (hasExtension ? input.substr(0, dot) : input) + extension;
}

std::string outputNameInFolder(const std::string& input, const std::string& folder,
                               const char* extension, const PathRules& rules) {
  // A folder that already ends in a separator has no last name after it, so its name start equals
  // its size and no second separator is added.
  const bool separated = nameStartOf(folder, rules) == folder.size();
  const std::string separator = separated ? "" : std::string(1, separatorFor(folder, input, rules));
  return folder + separator + outputNameFor(input.substr(nameStartOf(input, rules)), extension, rules);
}

void takeOutputOperand(Options& options, const Platform& platform) {
  if (options.inputs.size() != 2 || !options.output.empty() || !options.outputFolder.empty()) return;
  const std::string& second = options.inputs[1];
  if (endsWithIgnoringCase(second, ".pcd") || platform.isFolder(second) || isPhotoCdFile(platform, second)) return;
  // second refers into options.inputs, so it is copied before pop_back destroys it.
  options.output = second;
  options.inputs.pop_back();
}

std::string planJobs(const Options& options, const Platform& platform,
                     const std::map<std::string, std::string>& discOf, std::vector<Job>& jobs,
                     std::vector<std::string>& discFolders) {
  if (!options.outputFolder.empty() && platform.exists(options.outputFolder) &&
      !platform.isFolder(options.outputFolder))
    return options.outputFolder + ": not a folder";
  OutputFormat format = OutputFormat::Bmp;
  if (options.format) {
    format = *options.format;
  } else if (!options.output.empty()) {
    formatOfName(options.output, format);
  }
  const char* extension = extensionOf(format);
  const PathRules& rules = platform.pathRules();
  // The discs are counted before any job is made, because the first output's folder already
  // depends on whether there is more than one.
  std::set<std::string> outputs, discs;
  for (const std::string& input : options.inputs) {
    const auto disc = discOf.find(input);
    if (disc != discOf.end()) discs.insert(disc->second);
  }
  for (const std::string& input : options.inputs) {
    const auto disc = discOf.find(input);
    std::string folder = options.outputFolder;
    if (disc != discOf.end() && discs.size() > 1) {
      const bool separated = folder.empty() || nameStartOf(folder, rules) == folder.size();
      folder += (separated ? "" : std::string(1, separatorFor(folder, input, rules))) + disc->second;
      // Comparing with the last entry is enough to add a folder once for a run of pictures from
      // the same disc.
      if (discFolders.empty() || discFolders.back() != folder) discFolders.push_back(folder);
    }
    // For a picture of a disc without any folder, the path before its name lies inside the image,
    // so only the name is kept and the output lands in the current folder.
    Job job{input,
            !options.output.empty() ? options.output
            : !folder.empty()       ? outputNameInFolder(input, folder, extension, rules)
            : disc != discOf.end()  ? outputNameFor(input.substr(nameStartOf(input, rules)), extension, rules)
                                    : outputNameFor(input, extension, rules),
            format, {}};
    // A name the system cannot give a file is that file's failure, not the batch's.
    const std::string unusable = platform.unusableName(job.output);
    // Such a job skips the checks below and never enters outputs, so two unusable names that match
    // do not stop the batch.
    if (!unusable.empty()) {
      job.error = job.output + ": " + unusable;
      jobs.push_back(std::move(job));
      continue;
    }
    const std::string output = platform.comparableName(job.output);
    if (output == platform.comparableName(input)) return input + ": the output would replace the input";
    // If options.output is set while there are two inputs, both jobs get that name and the second
    // insert fails here.
    if (!outputs.insert(output).second)
      return job.output + ": more than one input would be written to it";
    jobs.push_back(std::move(job));
  }
  return {};
}
