#pragma once
// One image pac read by the decoder core linked in: the native program's image source. Its
// texts for failures are those of the Windows program's module and library.
#include "ImageSource.h"
#include "PosixFileSource.h"
#include "pcd/image.h"
#include "pcd/level.h"
#include "pcd/memory.h"

class CoreImage final : public ImageSource {
 public:
  // Images are presented at level, as our PCDLIB32.dll presents them for the same setting;
  // their working memory comes from memory.
  CoreImage(pcd::Level level, pcd::Memory& memory) : level_(level), memory_(memory) {}

  bool open(const std::string& name, uint32_t& width, uint32_t& height, std::string& error) override;
  bool readRows(uint32_t row, uint32_t count, uint8_t* buffer, uint32_t stride,
                ReadProgress* progress, std::string& error) override;
  std::string warning() const override;
  void close() override;

 private:
  std::string unreadable() const;

  const pcd::Level level_;
  pcd::Memory& memory_;
  PosixFileSource file_;
  pcd::Image image_;
};
