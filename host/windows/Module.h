#pragma once
// PX31PCD.dil, loaded from the running program's folder and bound by ordinal.
#include <windows.h>

#include <string>

#include "LibraryReason.h"
#include "ModuleExports.h"

class Module {
 public:
  Module() = default;
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // False with the reason when the module is missing, cannot load (its PCDLIB32.dll is
  // looked for beside it) or lacks an export.
  bool load(std::string& error);

  const ModuleExports& exports() const { return exports_; }
  std::string version() const;
  // The file-type filter from the module's string table: description~pattern~ pairs.
  std::string fileTypeFilter() const;
  // The module's text for the calling thread's last failure, with the library's reason
  // when it gives one.
  std::string lastError() const;
  // The library's text after the calling thread's last successful read: "" or a warning.
  std::string libraryWarning() const { return libraryReason_.text(); }

 private:
  HMODULE module_ = nullptr;
  ModuleExports exports_{};
  LibraryReason libraryReason_;
};

// "Photo CD~*.pcd~" as "Photo CD (*.pcd)"; several pairs are joined with ", ".
std::string describeFilter(const std::string& filter);
