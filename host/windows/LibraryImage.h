#pragma once
// One image read as 16-bit rows from our PCDLIB32.dll itself (ordinal 102), since the format
// module hands on 24-bit rows only. The library is the one the module loaded, bound by
// ordinal when the object is made; one object serves the files of one thread in turn. Its
// rows, progress and texts are the module's for the same file, at 16 bits a channel.
#include <cstdint>
#include <string>

#include "LibraryReason.h"
#include "NamedImage.h"
#include "PcdLib.h"
#include "ReadWords.h"

class LibraryImage final : public NamedImage {
 public:
  // files reads the headers, which the library does not hand on.
  explicit LibraryImage(const Files& files);
  ~LibraryImage() override { close(); }
  LibraryImage(const LibraryImage&) = delete;
  LibraryImage& operator=(const LibraryImage&) = delete;

  // The library's bottom-up B, G, R words, laid out as asked (DibStrips.h).
  bool readRows(uint32_t row, uint32_t count, const RowLayout& layout, uint8_t* buffer, uint32_t stride,
                ReadProgress* progress, std::string& error) override;
  std::string warning() const override { return reason_.text(); }
  void close() override;

 private:
  static int32_t __cdecl onProgress(int32_t done, int32_t total, uint32_t value);
  // Another implementation of the library lacks the 16-bit read: then every open fails,
  // naming the missing ordinal, and the batch goes on to fail each file alike.
  bool openFile(const std::string& name, uint32_t& width, uint32_t& height, std::string& error) override;

  decltype(&PcdLibOpen) open_ = nullptr;
  decltype(&PcdLibClose) close_ = nullptr;
  decltype(&PcdLibSize) size_ = nullptr;
  decltype(&PcdLibProgress) progress_ = nullptr;
  PcdLibReadWordsFunction readWords_ = nullptr;
  std::string unavailable_;  // why the library cannot read 16-bit rows; "" when it can
  LibraryReason reason_;

  PcdImageHandle image_ = 0;
  uint32_t width_ = 0, height_ = 0;
  ReadProgress* readProgress_ = nullptr;  // the current read's
};
