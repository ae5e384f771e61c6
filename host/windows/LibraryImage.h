#pragma once
// One image read as 16-bit rows from our PCDLIB32.dll itself (ordinal 102), since the format
// module hands on 24-bit rows only. The library is the one the module loaded, bound by
// ordinal when the object is made; one object serves the files of one thread in turn. Its
// rows, progress and texts are the module's for the same file, at 16 bits a channel.
#include <cstdint>
#include <string>

#include "Files.h"
#include "ImageSource.h"
#include "LibraryReason.h"
#include "LibraryTurns.h"
#include "PcdLib.h"
#include "ReadWords.h"

class LibraryImage final : public ImageSource {
 public:
  // files reads the headers, which the library does not hand on.
  explicit LibraryImage(const Files& files);
  ~LibraryImage() override { close(); }
  LibraryImage(const LibraryImage&) = delete;
  LibraryImage& operator=(const LibraryImage&) = delete;

  // Another implementation of the library lacks the 16-bit read: then every open fails,
  // naming the missing ordinal, and the batch goes on to fail each file alike.
  void turnThumbnails(std::vector<uint8_t> codes) override { turns_ = std::move(codes); }
  bool open(const std::string& name, uint32_t& width, uint32_t& height, std::string& error) override;
  const PacHeader& header() override { return header_.get(); }
  bool readRows(uint32_t row, uint32_t count, uint8_t* buffer, uint32_t stride,
                ReadProgress* progress, std::string& error) override;
  std::string warning() const override { return reason_.text(); }
  void close() override;

 private:
  static int32_t __cdecl onProgress(int32_t done, int32_t total, uint32_t value);

  decltype(&PcdLibOpen) open_ = nullptr;
  decltype(&PcdLibClose) close_ = nullptr;
  decltype(&PcdLibSize) size_ = nullptr;
  decltype(&PcdLibProgress) progress_ = nullptr;
  PcdLibReadWordsFunction readWords_ = nullptr;
  std::string unavailable_;  // why the library cannot read 16-bit rows; "" when it can
  LibraryReason reason_;
  HeaderOnDemand header_;
  LibraryTurns libraryTurns_;
  std::vector<uint8_t> turns_;  // for the next open

  PcdImageHandle image_ = 0;
  uint32_t width_ = 0, height_ = 0;
  ReadProgress* readProgress_ = nullptr;  // the current read's
};
