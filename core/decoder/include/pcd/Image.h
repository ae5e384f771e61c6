// One open image pac, presented at one level in one rendering: upright, as rows in the layout
// each read asks for (PixelLayout.h): bottom-up or top-down, in any order of B, G, R with or
// without alpha, of bytes or 16-bit words.
//
// Use: open(), then width()/height(), then any number of read() or readWords() calls into
// memory the caller owns. The first read loads and decodes the level once (a raw level or an
// overview's sheet once for each depth and order of the channels read); later reads take
// their rows from what it decoded. An I/O or memory failure is sticky: every later read
// returns it again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "pcd/ByteSource.h"
#include "pcd/ColourSpace.h"
#include "pcd/Depth.h"
#include "pcd/Error.h"
#include "pcd/Info.h"
#include "pcd/Level.h"
#include "pcd/LevelLoss.h"
#include "pcd/Memory.h"
#include "pcd/PixelLayout.h"
#include "pcd/Progress.h"
#include "pcd/Rect.h"
#include "pcd/Rendering.h"

namespace pcd {

namespace colour {
struct Tone;
class Transform;
}  // namespace colour

class ProgressMeter;
class PresentedRows;
class Planes;
struct CodedTables;
struct OverviewSheet;

class Image {
 public:
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // Reads and checks the header; the source must outlive the open image. A raw level
  // (Base/16, Base/4, Base) is presented as asked, and the open fails for a file shorter than
  // it needs; for a coded level, the highest level at or below it that the file offers
  // (named by the attribute byte, its code tables whole and parsing, rows placed by the
  // header or where the 4Base stream ends) is presented, Base at least.
  // A disc's overview file opens as one picture, the contact sheet of its thumbnails (at
  // Level::BaseOver16, theirs), whatever the level asked for.
  // On failure the image is left closed. The rows are made in the rendering; the default is
  // the published decode (the library and the converter choose keep through their setting),
  // in standard sRGB unless colour asks for another space, white or exposure. The level's
  // working memory comes from memory, which must outlive the open image too.
  Error open(ByteSource& source, Level level = Level::Base, Rendering rendering = Rendering::Clip,
             Memory& memory = heapMemory(), const OutputColour& colour = {});
  void close();
  bool isOpen() const { return source_ != nullptr; }

  Image();
  ~Image();
  Image(Image&&) noexcept;
  Image& operator=(Image&&) noexcept;

  // The threads a read of a coded level may use, the calling thread among them, helped by
  // the process's pool (pcd/Workers.h): 1, the default, the calling thread alone; 0 one for
  // each processor. Kept across opens; the rows are the same bytes for any number.
  void setThreads(uint32_t threads) { threads_ = threads; }
  uint32_t threads() const { return threads_; }

  const PacInfo& info() const { return info_; }
  Level level() const { return level_; }  // the level presented
  Rendering rendering() const { return rendering_; }
  const OutputColour& colour() const { return colour_; }
  uint32_t width() const { return width_; }  // upright, so rotation codes 1 and 3 swap
  uint32_t height() const { return height_; }
  uint8_t rotation() const { return rotation_; }  // the turn presented, a rotation code

  // Writes pixel (r, c) of the rectangle, clipped to the image, in the layout to
  // buffer + (r - top) * lineBytes + (c - left) * pixelBytes(layout), its rows counted in the
  // layout's order. Columns that do not fit in lineBytes are left out; nothing is ever
  // written outside bottom - top lines of lineBytes. Every layout's pixels are made from the
  // same decoded level, with the same values.
  Error read(const Rect& rect, const PixelLayout& layout, uint8_t* buffer, size_t lineBytes,
             const Progress& progress = {});

  // Our library's reads: bottom-up rows of B, G, R bytes, 3 a pixel, or of B, G, R 16-bit
  // little-endian words, 6 a pixel.
  Error read(const Rect& rect, uint8_t* buffer, size_t lineBytes, const Progress& progress = {}) {
    return read(rect, dibLayout(Depth::Bytes), buffer, lineBytes, progress);
  }
  Error readWords(const Rect& rect, uint8_t* buffer, size_t lineBytes, const Progress& progress = {}) {
    return read(rect, dibLayout(Depth::Words), buffer, lineBytes, progress);
  }

  // For an overview file: the thumbnails its header counts, and those the sheet shows (fewer
  // when the file ends before the count does); both 0 for an image pac.
  struct Thumbnails {
    uint32_t listed = 0, shown = 0;
  };
  Thumbnails thumbnails() const;
  bool isOverview() const { return sheet_ != nullptr; }

  // For an overview, which records no orientation of its own: thumbnail k turned upright by
  // codes[k], the rotation code of the disc's picture it shows (its image pac's, 0 to 3),
  // those past count as stored. A quarter turn anywhere makes every cell square, which
  // changes the sheet's size; the rows read after it follow. An image pac is left as it is.
  Error turnThumbnails(const uint8_t* codes, size_t count);

  // For an image pac: presented turned by rotation code `code` (0 as stored, 1 a quarter turn
  // counter-clockwise, 2 a half turn, 3 a quarter turn clockwise) instead of its header's,
  // which labs often set wrongly; open presents the header's. The size and the rows read after
  // it follow. An overview is left as it is.
  Error turn(uint8_t code);

  // Rows of a coded level that could not be decoded, in whole or in part, and show the
  // detail of the level below there, over the level presented and the 4Base it is built
  // on, or of one of them; known once a read has decoded the level.
  uint32_t damagedRows() const { return damaged_.fourBase + damaged_.sixteenBase; }
  uint32_t damagedRows(Level level) const {
    return level == Level::FourBase ? damaged_.fourBase : level == Level::SixteenBase ? damaged_.sixteenBase : 0;
  }

  // A coded level asked for and named by the header that the file does not offer; known
  // once open.
  const MissingLevel& missingLevel() const { return missing_; }

  // A decoded coded level's YCC planes in stored (landscape) geometry, Y rows `width`
  // samples apart, chroma rows width / 2; all null before a read has decoded one.
  struct StoredPlanes {
    uint32_t width = 0, height = 0;
    const uint8_t *y = nullptr, *c1 = nullptr, *c2 = nullptr;
  };
  StoredPlanes storedPlanes() const;

 private:
  Error openOverview(ByteSource& source, uint64_t fileSize, Rendering rendering, const OutputColour& colour,
                     Memory& memory);
  Error startColour(Rendering rendering, const OutputColour& colour);
  void present(uint8_t code);  // the size upright for rotation code code
  const colour::Tone& tone() const;
  Error decodeLevel(ProgressMeter& meter, Channels channels, Depth depth);
  Error drawSheet(ProgressMeter& meter, Channels channels, Depth depth);
  Error decodeCoded(ProgressMeter& meter);
  void copyCodedRows(const Rect& rect, uint32_t rows, size_t columns, const PixelLayout& layout, uint8_t* buffer,
                     size_t lineBytes, ProgressMeter& meter);
  // Rows [from, to) of the rectangle's, through presenter; `from` starts a row pair, or is 0.
  void copyCodedRows(PresentedRows& presenter, const Rect& rect, uint32_t from, uint32_t to, size_t columns,
                     const PixelLayout& layout, uint8_t* buffer, size_t lineBytes) const;
  // At least `count` presenters of the decoded level's rows, one for each thread; false
  // when they cannot be had.
  bool presenters(uint32_t count);
  // Row `row` of the layout's order, counted from the bottom.
  uint32_t bottomUp(uint32_t row, RowOrder order) const { return order == RowOrder::BottomUp ? row : height_ - 1 - row; }
  MemoryBlock& cached(Channels channels, Depth depth) {
    return pixels_[static_cast<int>(depth)][static_cast<int>(channels)];
  }

  ByteSource* source_ = nullptr;
  uint64_t fileSize_ = 0;
  PacInfo info_;
  Level level_ = Level::Base;
  Rendering rendering_ = Rendering::Clip;
  OutputColour colour_;
  // The rendering with a conversion into the space, white or exposure asked for; none for
  // standard sRGB at exposure 0, which the kernels' renderings make themselves.
  std::unique_ptr<colour::Transform> transform_;
  std::unique_ptr<colour::Tone> transformTone_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint8_t rotation_ = 0;
  Memory* memory_ = nullptr;
  // A raw level or an overview's sheet as bottom-up rows, for each depth and order of the
  // channels, each filled by the first read that asks for it.
  MemoryBlock pixels_[2][kChannelOrders];
  // A coded level: the table sectors read at open, its planes and rows once decoded.
  std::unique_ptr<CodedTables> tables_;
  std::unique_ptr<Planes> planes_;
  std::unique_ptr<PresentedRows> rows_;
  // The helper threads' own presenters of the rows, helperCount_ of them.
  std::unique_ptr<PresentedRows[]> helperRows_;
  uint32_t helperCount_ = 0;
  uint32_t threads_ = 1;
  MissingLevel missing_;
  DamagedRows damaged_;
  std::unique_ptr<OverviewSheet> sheet_;  // an overview file's
  Error failure_ = Error::Ok;
};

}  // namespace pcd
