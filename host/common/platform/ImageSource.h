#pragma once
// One image pac being read by the platform's reader (the Windows format module or, for
// 16-bit rows, our PCDLIB32.dll; or the decoder core linked in): upright, as rows of bytes
// or of little-endian 16-bit words, as the source was made for, in the layout each read asks
// for.
#include <cstdint>
#include <string>
#include <vector>

#include "PacHeader.h"
#include "RowLayout.h"
#include "pcd/ByteSource.h"

class ReadProgress {
 public:
  virtual ~ReadProgress() = default;
  // How far the current read is, 0 to 100.
  virtual void percentDone(int32_t percent) = 0;
};

class ImageSource {
 public:
  virtual ~ImageSource() = default;

  // The next open, when it opens a disc's overview, turns its thumbnail k upright by codes[k]
  // (the rotation code of the disc's picture it shows); that open forgets them.
  virtual void turnThumbnails(std::vector<uint8_t> codes) = 0;
  // Each returns false with the reader's text for the failure.
  virtual bool open(const std::string& name, uint32_t& width, uint32_t& height, std::string& error) = 0;
  // The same for an image pac that is no file of its own (one in a disc image): its bytes,
  // which stay alive until close, and the name it is known by.
  virtual bool openBytes(pcd::ByteSource& bytes, const std::string& name, uint32_t& width, uint32_t& height,
                         std::string& error) = 0;
  // After an open, whether it succeeded or not: what the file's header holds, for the
  // outputs' metadata and --info. Read once a file, and not before it is asked for.
  virtual const PacHeader& header() = 0;
  // count rows from row on, counted in the layout's row order, into buffer, stride bytes
  // apart; progress may be null.
  virtual bool readRows(uint32_t row, uint32_t count, const RowLayout& layout, uint8_t* buffer, uint32_t stride,
                        ReadProgress* progress, std::string& error) = 0;
  // After a successful read: "" or the reader's warning about the image.
  virtual std::string warning() const = 0;
  // After a successful read: "" or what was mended on the way to it, which leaves the image
  // whole (a disc image's sectors mended from their parity).
  virtual std::string note() const { return {}; }
  // After an open of a disc image's picture: its sectors, each checked as read, and of them
  // those mended and lost; false for a file of its own.
  virtual bool sectors(uint32_t& /*checked*/, uint32_t& /*mended*/, uint32_t& /*lost*/) const { return false; }
  virtual void close() = 0;
};
