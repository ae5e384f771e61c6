#include "Jobs.h"

#include <windows.h>

#include <set>

namespace {

size_t nameStart(const std::string& path) {
  const size_t separator = path.find_last_of("\\/:");
  return separator == std::string::npos ? 0 : separator + 1;
}

// Windows names are compared without regard to case, as full paths.
std::string comparable(const std::string& path) {
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  std::string result = length > 0 && length < MAX_PATH ? std::string(full, length) : path;
  CharLowerBuffA(&result[0], static_cast<DWORD>(result.size()));
  return result;
}

bool isFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::string outputNameFor(const std::string& input, const char* extension) {
  const size_t dot = input.find_last_of('.');
  // A dot that starts the name (".pcd") begins the name, not an extension.
  const bool hasExtension = dot != std::string::npos && dot > nameStart(input);
  return (hasExtension ? input.substr(0, dot) : input) + extension;
}

std::string outputNameInFolder(const std::string& input, const std::string& folder,
                               const char* extension) {
  const char last = folder.back();
  const bool separated = last == '\\' || last == '/' || last == ':';
  return folder + (separated ? "" : "\\") + outputNameFor(input.substr(nameStart(input)), extension);
}

std::string planJobs(const Options& options, std::vector<Job>& jobs) {
  if (!options.outputFolder.empty() && !isFolder(options.outputFolder))
    return options.outputFolder + ": no such folder";
  OutputFormat format = OutputFormat::Bmp;
  if (options.format) {
    format = *options.format;
  } else if (!options.output.empty()) {
    formatOfName(options.output, format);
  }
  const char* extension = extensionOf(format);
  std::set<std::string> outputs;
  for (const std::string& input : options.inputs) {
    Job job{input,
            !options.output.empty()         ? options.output
            : !options.outputFolder.empty() ? outputNameInFolder(input, options.outputFolder, extension)
                                            : outputNameFor(input, extension),
            format};
    const std::string output = comparable(job.output);
    if (output == comparable(input)) return input + ": the output would replace the input";
    if (!outputs.insert(output).second)
      return job.output + ": more than one input would be written to it";
    jobs.push_back(std::move(job));
  }
  return {};
}
