#include "Jobs.h"

#include <algorithm>
#include <map>
#include <set>

#include "LetterCase.h"
#include "PacHeader.h"

namespace {

// The separator the user wrote last in the folder, else in the input, else the rules' own.
char separatorFor(const std::string& folder, const std::string& input, const PathRules& rules) {
  for (const std::string* path : {&folder, &input}) {
    const size_t at = path->find_last_of(rules.separators);
    if (at != std::string::npos) return (*path)[at];
  }
  return rules.separator;
}

// Where the last name's extension starts, at its dot; npos when it has none. A dot that
// starts the name (".pcd") begins the name, not an extension.
size_t extensionStart(const std::string& path, const PathRules& rules) {
  const size_t dot = path.find_last_of('.');
  return dot != std::string::npos && dot > nameStartOf(path, rules) ? dot : std::string::npos;
}

// The format of an output named OUT: -f's, else its extension's, else BMP when it has none.
std::string outputFormat(const OutputChoice& outputs, const PathRules& rules, OutputFormat& format,
                         std::string& warning) {
  format = outputs.format.value_or(OutputFormat::Bmp);
  if (outputs.name.empty()) return {};
  OutputFormat named;
  const bool known = formatOfName(outputs.name, named);
  if (outputs.format) {
    if (known && named != *outputs.format)
      warning = outputs.name + ": the name says " + nameOf(named) + ", but -f writes " + nameOf(*outputs.format);
    return {};
  }
  if (known) {
    format = named;
  } else if (const size_t dot = extensionStart(outputs.name, rules); dot != std::string::npos) {
    return outputs.name + ": " + outputs.name.substr(dot) + " names no format pcd2bmp writes (" +
           extensionList() + "); -f FORMAT writes one under any name";
  }
  return {};
}

// Which input owns each output name: a disc's overview (the input that carries its disc's
// pacs) before its pictures, else the first.
// A clash of two inputs given as themselves (or under one output name) is the command
// line's; any other clash gives the later input a name of its own.
std::string nameEachOutputOnce(const std::vector<Input>& inputs, const OutputChoice& outputs, const Files& files,
                               std::vector<Job>& jobs, size_t first) {
  std::vector<size_t> order;
  for (const bool overviews : {true, false}) {
    for (size_t i = 0; i < inputs.size(); ++i) {
      if (jobs[first + i].error.empty() && inputs[i].discPacs.empty() != overviews) order.push_back(i);
    }
  }
  std::set<std::string> wanted;
  for (const size_t i : order) wanted.insert(files.comparableName(jobs[first + i].output));
  std::map<std::string, size_t> owners;
  for (const size_t i : order) {
    Job& job = jobs[first + i];
    const auto [owner, fresh] = owners.emplace(files.comparableName(job.output), i);
    if (fresh) continue;
    if (!outputs.name.empty() || (inputs[i].disc.empty() && inputs[owner->second].disc.empty()))
      return job.output + ": more than one input would be written to it";
    const size_t dot = std::min(extensionStart(job.output, files.pathRules()), job.output.size());
    const std::string stem = job.output.substr(0, dot), extension = job.output.substr(dot);
    for (size_t n = 2;; ++n) {
      const std::string name = stem + "-" + std::to_string(n) + extension;
      const std::string comparable = files.comparableName(name);
      if (wanted.count(comparable) || owners.count(comparable)) continue;
      owners.emplace(comparable, i);
      job.output = name;
      break;
    }
    job.clashesWith = inputs[owner->second].path;
  }
  return {};
}

}  // namespace

std::string outputNameFor(const std::string& input, const char* extension, const PathRules& rules) {
  const size_t dot = extensionStart(input, rules);
  return (dot != std::string::npos ? input.substr(0, dot) : input) + extension;
}

std::string outputNameInFolder(const std::string& input, const std::string& folder,
                               const char* extension, const PathRules& rules) {
  const bool separated = nameStartOf(folder, rules) == folder.size();
  const std::string separator = separated ? "" : std::string(1, separatorFor(folder, input, rules));
  return folder + separator + outputNameFor(input.substr(nameStartOf(input, rules)), extension, rules);
}

void takeOutputOperand(std::vector<std::string>& operands, OutputChoice& outputs, const Files& files) {
  if (operands.size() != 2 || !outputs.name.empty() || !outputs.folder.empty()) return;
  const std::string& second = operands[1];
  if (endsWithIgnoringCase(second, ".pcd") || files.isFolder(second) || isPhotoCdFile(files, second)) return;
  outputs.name = second;
  operands.pop_back();
}

std::string planJobs(const std::vector<Input>& inputs, const OutputChoice& outputs, const Files& files,
                     std::vector<Job>& jobs, std::string& warning) {
  if (!outputs.folder.empty() && files.exists(outputs.folder) && !files.isFolder(outputs.folder))
    return outputs.folder + ": not a folder";
  const PathRules& rules = files.pathRules();
  OutputFormat format;
  if (std::string error = outputFormat(outputs, rules, format, warning); !error.empty()) return error;
  const char* extension = extensionOf(format);
  std::set<std::string> discs;
  for (const Input& input : inputs) {
    if (!input.disc.empty()) discs.insert(input.disc);
  }
  const size_t first = jobs.size();
  for (const Input& input : inputs) {
    const std::string& path = input.path;
    std::string folder = outputs.folder;
    const bool ownFolder = !input.disc.empty() && (discs.size() > 1 || !input.box.empty());
    if (ownFolder) {
      const bool separated = folder.empty() || nameStartOf(folder, rules) == folder.size();
      folder += (separated ? "" : std::string(1, separatorFor(folder, path, rules))) + input.disc;
    }
    Job job{path,
            !outputs.name.empty()  ? outputs.name
            : !folder.empty()      ? outputNameInFolder(path, folder, extension, rules)
            : !input.disc.empty()  ? outputNameFor(path.substr(nameStartOf(path, rules)), extension, rules)
                                   : outputNameFor(path, extension, rules),
            format, input.error, input.discPacs};
    if (ownFolder) job.folder = folder;
    if (!job.error.empty()) {
      job.output.clear();
    } else if (const std::string unusable = files.unusableName(job.output); !unusable.empty()) {
      // A name the system cannot give a file is that file's failure, not the batch's.
      job.error = job.output + ": " + unusable;
    } else if (files.comparableName(job.output) == files.comparableName(path)) {
      return path + ": the output would replace the input";
    }
    jobs.push_back(std::move(job));
  }
  return nameEachOutputOnce(inputs, outputs, files, jobs, first);
}
