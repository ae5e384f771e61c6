// One open image pac presented at one level: the three uncompressed levels read here, the
// coded ones through CodedLevel.h, a disc's overview through Overview.h.
//
// The file is a run of 2048-byte sectors. Sector 1 holds the Image Pac Information, signed
// "PCD_IPI", with the attribute byte whose low two bits say how to turn the picture
// upright. Base/16 (192x128), Base/4 (384x256) and Base (768x512) follow at fixed sectors,
// always stored landscape, top row first, as pairs of luma rows each followed by one row
// each of the two half-width chroma planes (4:2:0). Pixels are PhotoYCC bytes, converted
// to display RGB by fixed linear equations (Colour.h). The higher levels, 4Base and 16Base,
// are coded residuals over the level below (Huffman.h, CodedLevel.h).
//
// Read path of a raw level: the first read() fetches the level a few dozen row pairs at a
// time and decodes each batch while it is still in the processor's cache, every row pair
// straight into its upright, bottom-up place in a cache of the level in the read's channels
// and depth; every read then copies row slices out of that cache, in either row order, so
// its cost follows the rows asked for. A coded level is reconstructed into its YCC planes by
// the first read, and every read converts the rows it asks for (PresentedRows.h). Either
// way the channels' order and alpha are the kernels' store, at no cost of their own.
#include "pcd/Image.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <new>

#include "CodedLevel.h"
#include "ColourTransform.h"
#include "Fetch.h"
#include "Header.h"
#include "Overview.h"
#include "Placement.h"
#include "PresentedRows.h"
#include "Progress.h"
#include "RowPair.h"
#include "Threads.h"
#include "Tone.h"

namespace pcd {

namespace {

// Row pairs fetched per read of the source: large enough to keep calls few, small enough
// that reading from a slow disc still moves the progress bar (Base is 8 such reads).
constexpr uint32_t kPairsPerFetch = 32;

// A level turned a quarter makes every stored row a presented column: written in place, a
// row pair would touch a cache line per pixel. Such levels are decoded a tile of stored
// rows at a time, each of whose columns then goes out as adjacent presented pixels.
constexpr uint32_t kPairsPerTile = 8;
constexpr uint32_t kTileRows = 2 * kPairsPerTile;
static_assert(geometry(Level::BaseOver16).pairs() % kPairsPerTile == 0, "whole tiles in every level");

// The tile holds kTileRows stored rows from firstRow on, in stored order. Each column's
// pixels are copied a few bytes more than a pixel of three channels at a time, lowest
// address first, so that every store's spare bytes are the next pixel's; reading them, the
// last may take up to kTileSpare bytes past the tile.
constexpr size_t kTileSpare = 2;
template <size_t pixel>
void turnTile(const uint8_t* tile, uint32_t firstRow, uint32_t width, const Placement& place, uint8_t* pixels) {
  constexpr size_t wide = pixel == 3 ? 4 : pixel == 6 ? 8 : pixel;
  static_assert(wide - pixel <= kTileSpare, "the tile's spare bytes cover the wide copies");
  const bool ascending = place.rowStep > 0;  // a presented column either way
  for (uint32_t x = 0; x < width; ++x) {
    uint8_t* column = pixels + (place.origin + static_cast<ptrdiff_t>(x) * place.columnStep) * ptrdiff_t{pixel};
    const auto copy = [&](uint32_t i, size_t bytes) {
      const uint32_t r = ascending ? i : kTileRows - 1 - i;
      std::memcpy(column + static_cast<ptrdiff_t>(firstRow + r) * place.rowStep * ptrdiff_t{pixel},
                  tile + (size_t{r} * width + x) * pixel, bytes);
    };
    for (uint32_t i = 0; i + 1 < kTileRows; ++i) copy(i, wide);
    copy(kTileRows - 1, pixel);
  }
}

void turnTile(size_t pixel, const uint8_t* tile, uint32_t firstRow, uint32_t width, const Placement& place,
              uint8_t* pixels) {
  switch (pixel) {
    case 3: return turnTile<3>(tile, firstRow, width, place, pixels);
    case 4: return turnTile<4>(tile, firstRow, width, place, pixels);
    case 6: return turnTile<6>(tile, firstRow, width, place, pixels);
    default: return turnTile<8>(tile, firstRow, width, place, pixels);
  }
}

}  // namespace

Image::Image() = default;
Image::~Image() = default;
Image::Image(Image&&) noexcept = default;
Image& Image::operator=(Image&&) noexcept = default;

Error Image::open(ByteSource& source, Level level, Rendering rendering, Memory& memory, const OutputColour& colour) {
  close();
  const uint64_t fileSize = source.size();
  PacInfo info;
  const Error header = readHeader(source, fileSize, info);
  if (header == Error::OverviewFile) return openOverview(source, fileSize, rendering, colour, memory);
  if (header != Error::Ok) return header;
  std::unique_ptr<CodedTables> tables(new (std::nothrow) CodedTables);
  if (!tables) return Error::OutOfMemory;
  Level chosen = level;
  MissingLevel missing;
  if (const Error error = chooseLevel(source, fileSize, info, level, chosen, *tables, missing); error != Error::Ok) {
    return error;
  }

  if (const Error error = startColour(rendering, colour); error != Error::Ok) return error;
  source_ = &source;
  memory_ = &memory;
  fileSize_ = fileSize;
  info_ = info;
  level_ = chosen;
  rendering_ = rendering;
  colour_ = colour;
  missing_ = missing;
  if (isCoded(chosen)) tables_ = std::move(tables);
  present(info.rotation);
  return Error::Ok;
}

void Image::present(uint8_t code) {
  const LevelSize stored = levelSize(level_);
  rotation_ = code & 3;
  const bool quarterTurn = (rotation_ & 1) != 0;
  width_ = quarterTurn ? stored.height : stored.width;
  height_ = quarterTurn ? stored.width : stored.height;
}

Error Image::openOverview(ByteSource& source, uint64_t fileSize, Rendering rendering, const OutputColour& colour,
                          Memory& memory) {
  std::unique_ptr<OverviewSheet> sheet(new (std::nothrow) OverviewSheet);
  if (!sheet) return Error::OutOfMemory;
  if (const Error error = planOverview(source, fileSize, *sheet); error != Error::Ok) return error;
  if (const Error error = startColour(rendering, colour); error != Error::Ok) return error;
  source_ = &source;
  memory_ = &memory;
  fileSize_ = fileSize;
  level_ = Level::BaseOver16;
  rendering_ = rendering;
  colour_ = colour;
  width_ = sheet->width;
  height_ = sheet->height;
  sheet_ = std::move(sheet);
  return Error::Ok;
}

void Image::close() {
  const uint32_t threads = threads_;
  *this = Image();
  threads_ = threads;
}

Error Image::startColour(Rendering rendering, const OutputColour& colour) {
  if (!colour::Transform::needed(colour)) return Error::Ok;
  transform_ = colour::Transform::make(rendering, colour);
  transformTone_.reset(new (std::nothrow) colour::Tone{colour::matrix(1.0), false, transform_.get()});
  if (!transform_ || !transformTone_) {
    transform_.reset();
    transformTone_.reset();
    return Error::OutOfMemory;
  }
  return Error::Ok;
}

Error Image::turnThumbnails(const uint8_t* codes, size_t count) {
  if (!isOpen()) return Error::BadHandle;
  if (!sheet_) return Error::Ok;
  if (const Error error = pcd::turnThumbnails(*sheet_, codes, count); error != Error::Ok) return error;
  width_ = sheet_->width;
  height_ = sheet_->height;
  for (auto& depth : pixels_) {
    for (MemoryBlock& pixels : depth) pixels = MemoryBlock();
  }
  return Error::Ok;
}

Error Image::turn(uint8_t code) {
  if (!isOpen()) return Error::BadHandle;
  if (sheet_ || (code & 3) == rotation_) return Error::Ok;
  present(code);
  for (auto& depth : pixels_) {
    for (MemoryBlock& pixels : depth) pixels = MemoryBlock();
  }
  // A decoded coded level keeps its planes; only the rows made from them turn, the helper
  // threads' made anew as they are wanted.
  helperRows_.reset();
  helperCount_ = 0;
  if (rows_ && !rows_->start(*planes_, rotation_, tone(), *memory_)) {
    rows_.reset();
    planes_.reset();
  }
  return Error::Ok;
}

const colour::Tone& Image::tone() const { return transformTone_ ? *transformTone_ : colour::toneFor(rendering_); }

Image::Thumbnails Image::thumbnails() const {
  if (!sheet_) return {};
  return {sheet_->listed, sheet_->shown};
}

Image::StoredPlanes Image::storedPlanes() const {
  if (!rows_) return {};
  return {planes_->width(), planes_->height(), planes_->y(), planes_->c1(), planes_->c2()};
}

Error Image::read(const Rect& rect, const PixelLayout& layout, uint8_t* buffer, size_t lineBytes,
                  const Progress& progress) {
  if (!isOpen()) return Error::BadHandle;
  if (failure_ != Error::Ok) return failure_;
  const int32_t width = static_cast<int32_t>(width_), height = static_cast<int32_t>(height_);
  if (rect.top < 0 || rect.left < 0 || rect.top >= height || rect.left >= width) return Error::BadRect;
  if (rect.bottom <= rect.top || rect.right < rect.left) return Error::BadRect;

  const size_t pixel = pixelBytes(layout);
  const auto rows = static_cast<uint32_t>(std::min<int32_t>(rect.bottom, height) - rect.top);
  const size_t columnsAsked = static_cast<size_t>(std::min<int32_t>(rect.right, width - 1) - rect.left + 1);
  const size_t columns = std::min(columnsAsked, lineBytes / pixel);
  if (buffer == nullptr || columns == 0) return Error::BadBuffer;
  // The caller's lines must fit in the address space, or the line offsets below overflow.
  if (lineBytes > std::numeric_limits<size_t>::max() / rows) return Error::BadBuffer;

  if (isCoded(level_)) {
    ProgressMeter meter(progress, rows, rows + (rows_ ? 0 : codedLevelUnits(level_)));
    if (!rows_) {
      if (const Error error = decodeCoded(meter); error != Error::Ok) return failure_ = error;
    }
    copyCodedRows(rect, rows, columns, layout, buffer, lineBytes, meter);
    meter.finish();
    return Error::Ok;
  }
  const MemoryBlock& pixels = cached(layout.channels, layout.depth);
  const uint64_t decodeUnits = sheet_ ? sheet_->shown : 2 * geometry(level_).pairs();
  ProgressMeter meter(progress, rows, rows + (pixels ? 0 : decodeUnits));
  if (!pixels) {
    const Error error =
        sheet_ ? drawSheet(meter, layout.channels, layout.depth) : decodeLevel(meter, layout.channels, layout.depth);
    if (error != Error::Ok) return failure_ = error;
  }
  const size_t stride = size_t{width_} * pixel;
  const uint8_t* from = pixels.get() + static_cast<size_t>(rect.left) * pixel;
  for (uint32_t r = 0; r < rows; ++r) {
    const uint32_t row = bottomUp(static_cast<uint32_t>(rect.top) + r, layout.rows);
    std::memcpy(buffer + r * lineBytes, from + row * stride, columns * pixel);
    meter.advance(1);
  }
  meter.finish();
  return Error::Ok;
}

Error Image::decodeCoded(ProgressMeter& meter) {
  std::unique_ptr<Planes> planes(new (std::nothrow) Planes);
  std::unique_ptr<PresentedRows> rows(new (std::nothrow) PresentedRows);
  if (!planes || !rows) return Error::OutOfMemory;
  const Threads threads = threads_ == 1 ? Threads() : Threads(Workers::shared(), threads_);
  const Error error = decodeCodedLevel(*source_, *tables_, level_, *memory_, threads, meter, *planes, damaged_);
  if (error != Error::Ok) return error;
  if (!rows->start(*planes, rotation_, tone(), *memory_)) return Error::OutOfMemory;
  planes_ = std::move(planes);
  rows_ = std::move(rows);
  return Error::Ok;
}

bool Image::presenters(uint32_t count) {
  if (helperCount_ >= count) return true;
  helperRows_.reset(new (std::nothrow) PresentedRows[count]);
  helperCount_ = 0;
  if (!helperRows_) return false;
  for (uint32_t k = 0; k < count; ++k) {
    if (!helperRows_[k].start(*planes_, rotation_, tone(), *memory_)) return false;
  }
  helperCount_ = count;
  return true;
}

// Bands of rows on the threads, each through a presenter of its thread's own.
void Image::copyCodedRows(const Rect& rect, uint32_t rows, size_t columns, const PixelLayout& layout, uint8_t* buffer,
                          size_t lineBytes, ProgressMeter& meter) {
  // Pairs start where top + r is even, in either order of the rows.
  constexpr uint32_t kBandRows = 64;
  const auto skew = static_cast<uint32_t>(rect.top) % 2;
  const uint32_t bands = rows > skew ? (rows - skew + kBandRows - 1) / kBandRows : 1;
  Threads threads = threads_ == 1 || bands < 2 ? Threads() : Threads(Workers::shared(), threads_);
  if (threads.count() > 1 && !presenters(threads.count() - 1)) threads = Threads();
  SharedProgress progress(meter);
  auto band = [&](uint32_t b, uint32_t slot) {
    const uint32_t from = b == 0 ? 0 : skew + b * kBandRows, to = std::min(rows, skew + (b + 1) * kBandRows);
    copyCodedRows(slot == 0 ? *rows_ : helperRows_[slot - 1], rect, from, to, columns, layout, buffer, lineBytes);
    progress.add(to - from, slot);
  };
  threads.run(bands, band, progress);
  progress.relay();
}

// A pair of whole rows that the rectangle holds is converted straight into the caller's
// lines, the upper of them first when the layout counts from the top; any other row is
// converted with its pair partner and copied out in part.
void Image::copyCodedRows(PresentedRows& presenter, const Rect& rect, uint32_t from, uint32_t to, size_t columns,
                          const PixelLayout& layout, uint8_t* buffer, size_t lineBytes) const {
  const auto top = static_cast<uint32_t>(rect.top);
  const bool wholeRows = rect.left == 0 && columns == width_;
  const bool topDown = layout.rows == RowOrder::TopDown;
  for (uint32_t r = from; r < to;) {
    const uint32_t row = bottomUp(top + r, layout.rows);
    uint8_t* line = buffer + r * lineBytes;
    // The caller's next line holds this row's pair partner.
    if (wholeRows && row % 2 == (topDown ? 1 : 0) && r + 1 < to) {
      uint8_t* next = line + lineBytes;
      presenter.convertPair(row / 2, layout.channels, layout.depth, topDown ? next : line, topDown ? line : next);
      r += 2;
      continue;
    }
    const size_t pixel = pixelBytes(layout);
    std::memcpy(line, presenter.row(row, layout.channels, layout.depth) + static_cast<size_t>(rect.left) * pixel,
                columns * pixel);
    ++r;
  }
}

Error Image::drawSheet(ProgressMeter& meter, Channels channels, Depth depth) {
  MemoryBlock pixels(*memory_, size_t{width_} * height_ * pixelBytes(channels, depth));
  if (!pixels) return Error::OutOfMemory;
  Error error = drawOverview(*source_, fileSize_, *sheet_, tone(), channels, depth, pixels.get(), *memory_, meter);
  if (error == Error::Ok) error = turnDrawnThumbnails(*sheet_, pixelBytes(channels, depth), pixels.get(), *memory_);
  if (error == Error::Ok) cached(channels, depth) = std::move(pixels);
  return error;
}

// Work units: one per row pair fetched, one per row pair decoded.
Error Image::decodeLevel(ProgressMeter& meter, Channels channels, Depth depth) {
  const LevelGeometry stored = geometry(level_);
  const size_t pairBytes = stored.pairBytes();
  const size_t pixel = pixelBytes(channels, depth);
  const colour::Tone& tone = this->tone();
  // The stored pairs at hand: a fetch's worth, after the two before it, which the first of
  // them blends with (above) and which still waits for its own pair below.
  const MemoryBlock window(*memory_, (kPairsPerFetch + 2) * pairBytes);
  MemoryBlock pixels(*memory_, size_t{stored.width} * stored.height * pixel);
  const Placement place = placeStored(rotation_, stored.width, stored.height);
  const bool turned = (rotation_ & 1) != 0;
  const size_t rowBytes = size_t{stored.width} * pixel;
  const MemoryBlock tile = turned ? MemoryBlock(*memory_, kTileRows * rowBytes + kTileSpare) : MemoryBlock();
  if (!window || !pixels || (turned && !tile)) return Error::OutOfMemory;

  uint32_t firstHeld = 0, fetched = 0;  // the window holds pairs firstHeld up to fetched
  const auto pair = [&](uint32_t k) { return window.get() + size_t{k - firstHeld} * pairBytes; };
  const uint32_t w = stored.width, half = w / 2, last = stored.pairs() - 1;
  for (uint32_t k = 0; k <= last; ++k) {
    if (fetched <= std::min(k + 1, last)) {
      const uint32_t keep = k == 0 ? 0 : k - 1;
      std::memmove(window.get(), pair(keep), size_t{fetched - keep} * pairBytes);
      firstHeld = keep;
      const uint32_t count = std::min(kPairsPerFetch, last + 1 - fetched);
      const Error error = fetch(*source_, fileSize_, stored.offset + uint64_t{fetched} * pairBytes,
                                pair(fetched), size_t{count} * pairBytes);
      if (error != Error::Ok) return error;
      fetched += count;
      meter.advance(count);
    }
    const uint8_t* above = pair(k == 0 ? 0 : k - 1);
    const uint8_t* here = pair(k);
    const uint8_t* below = pair(k == last ? k : k + 1);
    const ChromaRows c1{above + 2 * w, here + 2 * w, below + 2 * w};
    const ChromaRows c2{above + 2 * w + half, here + 2 * w + half, below + 2 * w + half};
    if (turned) {
      const uint32_t inTile = k % kPairsPerTile;
      uint8_t* out0 = tile.get() + 2 * inTile * rowBytes;
      decodeRowPair(here, here + w, c1, c2, w, tone, channels, depth, out0, out0 + rowBytes, 1);
      if (inTile + 1 == kPairsPerTile) turnTile(pixel, tile.get(), 2 * (k - inTile), w, place, pixels.get());
    } else {
      uint8_t* out0 = pixels.get() + (place.origin + static_cast<ptrdiff_t>(2 * k) * place.rowStep) * ptrdiff_t(pixel);
      decodeRowPair(here, here + w, c1, c2, w, tone, channels, depth, out0, out0 + place.rowStep * ptrdiff_t(pixel),
                    place.columnStep);
    }
    meter.advance(1);
  }
  cached(channels, depth) = std::move(pixels);
  return Error::Ok;
}

}  // namespace pcd
