/*
 * Turns the parsed options into a list of jobs, each pairing an input with an output name and a
 * format. planJobs picks one format for the whole run, derives each name through outputNameFor or
 * outputNameInFolder, then checks the names in their comparable form. It stops at the first
 * conflict, when jobs may already hold the inputs before it.
 */
#include "Jobs.h"

#include <windows.h>

#include <set>

#include "CodePage.h"
#include "Folders.h"
#include "OutputFile.h"

namespace {

// Gives 2 for "C:a.pcd", and the path's length when it ends in a separator.
size_t nameStart(const std::string& path) {
  const size_t separator = path.find_last_of("\\/:");
  return separator == std::string::npos ? 0 : separator + 1;
}

// Windows names are compared without regard to case, as full paths.
std::wstring comparable(const std::string& path) {
  const std::wstring wide = toWide(path);
  std::wstring result = wide;
  // Without a buffer the call returns the size including the final null, with one the length
  // excluding it, so length < size marks success. On failure the name is compared as it was
  // written.
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size > 0) {
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), size, &full[0], nullptr);
    if (length > 0 && length < size) result = full.substr(0, length);
  }
  if (!result.empty()) CharLowerBuffW(&result[0], static_cast<DWORD>(result.size()));
  return result;
}

// Under Wine the names come from a Unix shell, where / separates.
char platformSeparator() {
  static const bool wine =
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
  return wine ? '/' : '\\';
}

// The separator the user wrote last in the folder, else in the input, else the platform's.
char separatorFor(const std::string& folder, const std::string& input) {
  for (const std::string* path : {&folder, &input}) {
    const size_t at = path->find_last_of("\\/");
    if (at != std::string::npos) return (*path)[at];
  }
  return platformSeparator();
}

}  // namespace

std::string outputNameFor(const std::string& input, const char* extension) {
  // In "C:\a.b\pic" the last dot is at 4 and the name starts at 7, so the dot belongs to the
  // folder and the extension is appended.
  const size_t dot = input.find_last_of('.');
  // A dot that starts the name (".pcd") begins the name, not an extension.
  const bool hasExtension = dot != std::string::npos && dot > nameStart(input);
  return (hasExtension ? input.substr(0, dot) : input) + extension;
}

std::string outputNameInFolder(const std::string& input, const std::string& folder,
                               const char* extension) {
  // folder must not be empty, as back() needs a character; planJobs calls this only when a folder
  // is set.
  const char last = folder.back();
  const bool separated = last == '\\' || last == '/' || last == ':';
  const std::string separator = separated ? "" : std::string(1, separatorFor(folder, input));
  return folder + separator + outputNameFor(input.substr(nameStart(input)), extension);
}

std::string planJobs(const Options& options, std::vector<Job>& jobs) {
  if (!options.outputFolder.empty() && fileExists(options.outputFolder) &&
      !isFolder(options.outputFolder))
    return options.outputFolder + ": not a folder";
  OutputFormat format = OutputFormat::Bmp;
  if (options.format) {
    format = *options.format;
  } else if (!options.output.empty()) {
    formatOfName(options.output, format);
  }
  const char* extension = extensionOf(format);
  std::set<std::wstring> outputs;
  for (const std::string& input : options.inputs) {
    Job job{input,
            !options.output.empty()         ? options.output
            : !options.outputFolder.empty() ? outputNameInFolder(input, options.outputFolder, extension)
                                            : outputNameFor(input, extension),
            format};
    const std::wstring output = comparable(job.output);
    if (output == comparable(input)) return input + ": the output would replace the input";
    // insert reports false when an earlier input has claimed the name, as x\a.pcd and y\a.pcd do
    // with one -o folder.
    if (!outputs.insert(output).second)
      return job.output + ": more than one input would be written to it";
    jobs.push_back(std::move(job));
  }
  return {};
}
