#pragma once
// One image opened through the format module: its handle, closed by close() and the
// destructor. One object serves the files of one thread in turn.
#include <windows.h>

#include <cstdint>
#include <string>

#include "Module.h"
#include "NamedImage.h"

class ModuleImage final : public NamedImage {
 public:
  // files reads the headers, which the module does not hand on.
  ModuleImage(const Module& module, const Files& files);
  ~ModuleImage() override { close(); }
  ModuleImage(const ModuleImage&) = delete;
  ModuleImage& operator=(const ModuleImage&) = delete;

  // The module's bottom-up B, G, R rows, laid out as asked (DibStrips.h).
  bool readRows(uint32_t row, uint32_t count, const RowLayout& layout, uint8_t* buffer, uint32_t stride,
                ReadProgress* progress, std::string& error) override;
  // The library's text after the last read: "" or a warning.
  std::string warning() const override { return module_.libraryWarning(); }
  void close() override;

 private:
  static int32_t __stdcall onProgress(uint32_t valueA, int32_t percent, uint32_t valueB);
  // Opens the file and takes the module's bitmap header, whose block is freed here. False
  // with the module's text for the failure, or the host's for a header it cannot use.
  bool openFile(const std::string& name, uint32_t& width, uint32_t& height, std::string& error) override;

  const Module& module_;
  std::string name_;  // the module keeps a pointer to the name, not a copy
  HGLOBAL handle_ = nullptr;
  uint32_t width_ = 0, height_ = 0;
  // One record for every read of the image: the module keeps its address between reads.
  ProgressRecord record_{};
  ReadProgress* progress_ = nullptr;
};
