#pragma once
// PX31PCD.dil, loaded from the running program's folder and bound by ordinal.
#include <windows.h>

#include <string>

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
  // The module's text for the calling thread's last failure.
  std::string lastError() const;

 private:
  HMODULE module_ = nullptr;
  ModuleExports exports_{};
};

// "Photo CD~*.pcd~" as "Photo CD (*.pcd)"; several pairs are joined with ", ".
std::string describeFilter(const std::string& filter);
