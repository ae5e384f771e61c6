#pragma once
// One image pac read by the decoder core linked in: the native program's image source. Its
// texts for failures are those of the Windows program's module and library.
#include "ImageSource.h"
#include "PosixFileSource.h"
#include "pcd/Image.h"
#include "pcd/Level.h"
#include "pcd/Memory.h"
#include "pcd/Settings.h"

class CoreImage final : public ImageSource {
 public:
  // Images are presented at the settings' level and in their rendering, as our PCDLIB32.dll
  // presents them for the same settings, in rows of depth; their working memory comes from
  // memory.
  CoreImage(const pcd::Settings& settings, pcd::Depth depth, pcd::Memory& memory)
      : settings_(settings), depth_(depth), memory_(memory) {
    image_.setThreads(settings.threads);
  }

  void turnThumbnails(std::vector<uint8_t> codes) override { turns_ = std::move(codes); }
  bool open(const std::string& name, uint32_t& width, uint32_t& height, std::string& error) override;
  bool openBytes(pcd::ByteSource& bytes, const std::string& name, uint32_t& width, uint32_t& height,
                 std::string& error) override;
  // The core's own reading of the header at the open; read again only after a failed open.
  const PacHeader& header() override { return header_; }
  // The core lays the rows out as they are asked for.
  bool readRows(uint32_t row, uint32_t count, const RowLayout& layout, uint8_t* buffer, uint32_t stride,
                ReadProgress* progress, std::string& error) override;
  std::string warning() const override;
  void close() override;

 private:
  std::string unreadable() const;
  // Opens the image on bytes unless failure already says why not.
  bool openImage(pcd::ByteSource& bytes, pcd::Error failure, uint32_t& width, uint32_t& height, std::string& error);
  // The header as far as the bytes that failed to open hold one; readable: whether they opened.
  PacHeader headerOfFailedOpen(pcd::ByteSource& bytes, bool readable);

  const pcd::Settings settings_;
  const pcd::Depth depth_;
  pcd::Memory& memory_;
  PosixFileSource file_;
  bool fromDisc_ = false;  // the image's bytes are a disc image's, not file_'s
  pcd::Image image_;
  PacHeader header_;
  std::vector<uint8_t> turns_;  // for the next open
};
