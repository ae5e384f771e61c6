/*
 * Loads the format module by its full path and turns its strings and errors into the host's text.
 * load must succeed before version or lastError is called, since both go through the exports it
 * binds. Failure texts join the module's own words with the library's reason, which is bound last
 * because the library arrives with the module.
 */
#include "Module.h"

#include "Win32Error.h"
#include "WithReason.h"
#include "Resource.h"

namespace {

constexpr char kModuleName[] = "PX31PCD.dil";

std::string programFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string program(path, length);
  // The last separator is kept, so the module's name can be appended directly.
  return program.substr(0, program.find_last_of("\\/") + 1);
}

}  // namespace

Module::~Module() {
  if (module_) FreeLibrary(module_);
}

bool Module::load(std::string& error) {
  const std::string path = programFolder() + kModuleName;
  // The altered search path makes the module find PCDLIB32.dll in its own folder.
  module_ = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module_) {
    error = "cannot load " + path + ": " + win32ErrorText(GetLastError());
    return false;
  }
  if (!bindModuleExports(module_, exports_)) {
    // module_ stays set here, and the destructor frees it.
    error = path + " lacks one of the module's exports";
    return false;
  }
  // The library the module brought in.
  libraryReason_.bind();
  return true;
}

std::string Module::version() const {
  const char* text = exports_.get_ver();
  return text ? text : "";
}

std::string Module::fileTypeFilter() const {
  char text[256];
  const int length = LoadStringA(module_, IDS_PCD_FILTER, text, sizeof text);
  // LoadStringA returns 0 when the string is missing, which gives an empty filter.
  return std::string(text, length > 0 ? length : 0);
}

std::string Module::lastError() const {
  char text[256] = {};
  exports_.error_string(text, sizeof text);
  text[sizeof text - 1] = '\0';
  return withReason(text[0] ? text : "the module gave no reason", libraryReason_.text());
}

std::string describeFilter(const std::string& filter) {
  std::string result;
  size_t at = 0;
  while (at < filter.size()) {
    const size_t descriptionEnd = filter.find('~', at);
    if (descriptionEnd == std::string::npos) break;
    const size_t patternEnd = filter.find('~', descriptionEnd + 1);
    // A last pattern without its closing ~ runs to the end of the text.
    const size_t end = patternEnd == std::string::npos ? filter.size() : patternEnd;
    if (!result.empty()) result += ", ";
    result += filter.substr(at, descriptionEnd - at) + " (" +
              filter.substr(descriptionEnd + 1, end - descriptionEnd - 1) + ")";
    // For "Photo CD~*.pcd~" the marks are at 8 and 14, so at becomes 15, the size, and the loop
    // ends.
    at = end + 1;
  }
  return result.empty() ? filter : result;
}
