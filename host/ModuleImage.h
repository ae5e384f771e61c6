#pragma once
// One image opened through the module: its handle, closed by the destructor.
#include <windows.h>

#include <cstdint>
#include <string>

#include "Module.h"

class ModuleImage {
 public:
  explicit ModuleImage(const Module& module) : module_(module) {}
  ~ModuleImage() { close(); }
  ModuleImage(const ModuleImage&) = delete;
  ModuleImage& operator=(const ModuleImage&) = delete;

  // Opens the file and takes the module's bitmap header, whose block is freed here. False
  // with the module's text for the failure, or the host's for a header it cannot use.
  bool open(const std::string& name, BITMAPINFOHEADER& header, std::string& error);

  // Reads count DIB rows from row (0 is the bottom row) into buffer, stride bytes apart.
  bool readRows(int32_t row, uint32_t count, void* buffer, uint32_t stride,
                ProgressRecord* progress, std::string& error);

  void close();

 private:
  const Module& module_;
  std::string name_;  // the module keeps a pointer to the name, not a copy
  HGLOBAL handle_ = nullptr;
};
