#include "Target.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "CodedModel.h"
#include "Controls.h"
#include "DamageCheck.h"
#include "pcd/ByteSource.h"
#include "pcd/Image.h"
#include "pcd/Layout.h"
#include "pcd/Memory.h"
#include "Promise.h"
#include "ReusedMemory.h"

namespace pcd::fuzz {

namespace {

// Bytes in memory that refuse their n-th read and every later one, like a disc going bad.
class FailingSource final : public ByteSource {
 public:
  FailingSource(const std::vector<uint8_t>& bytes, uint8_t failingRead)
      : memory_(bytes.data(), bytes.size()), failingRead_(failingRead) {}

  uint64_t size() const override { return memory_.size(); }
  bool read(uint64_t offset, void* dst, size_t n) override {
    ++reads_;
    if (failingRead_ != 0 && reads_ >= failingRead_) {
      ++refusals_;
      return false;
    }
    return memory_.read(offset, dst, n);
  }
  unsigned refusals() const { return refusals_; }

 private:
  MemorySource memory_;
  unsigned failingRead_;
  unsigned reads_ = 0;
  unsigned refusals_ = 0;
};

// Working memory that refuses its n-th request, as if the heap were exhausted.
class FailingMemory final : public Memory {
 public:
  explicit FailingMemory(uint8_t failingRequest) : failingRequest_(failingRequest) {}

  uint8_t* acquire(size_t bytes) override {
    if (++requests_ == failingRequest_) {
      ++refusals_;
      return nullptr;
    }
    return reusedMemory().acquire(bytes);
  }
  void release(uint8_t* block, size_t bytes) override { reusedMemory().release(block, bytes); }
  unsigned refusals() const { return refusals_; }

 private:
  unsigned failingRequest_;
  unsigned requests_ = 0;
  unsigned refusals_ = 0;
};

// Copies the bytes to the file from `offset` on, as far as the file goes.
void place(std::vector<uint8_t>& file, const uint8_t* bytes, size_t count, uint64_t offset) {
  if (offset < file.size()) std::memcpy(file.data() + offset, bytes, std::min<uint64_t>(count, file.size() - offset));
}

// Makes `file` the pac the input stands for. The caller keeps its buffer from one input to
// the next: fresh megabytes for each would cost more than most inputs' decoding, as the
// sanitizer's allocator maps every large block anew.
void fileOf(const uint8_t* data, size_t size, const Controls& controls, std::vector<uint8_t>& file) {
  file.assign(data, data + size);
  if (controls.compact) {
    // Repeated rather than zero-filled, so that a misplaced pixel shows.
    file.resize(controls.fileBytes);
    for (size_t at = size; at < file.size(); at += size)
      std::memcpy(file.data() + at, data, std::min(size, file.size() - at));
    // The coded levels' parts end where the controls start, 16Base's last.
    const size_t body = size - std::min(size, kControlBytes);
    const size_t sixteen = std::min<size_t>(controls.sixteenBasePart, body);
    const size_t four = std::min<size_t>(controls.fourBasePart, body - sixteen);
    place(file, data + body - sixteen - four, four, uint64_t{layout::kFourBaseTableSector} * layout::kSectorBytes);
    const size_t v = layout::kIpiOffset + layout::kIpiFourBaseEnd;
    if (file.size() > v + 1) {
      const uint64_t tables = uint64_t{file[v]} << 8 | file[v + 1];
      place(file, data + body - sixteen, sixteen, (tables + layout::kSixteenBaseTableOffset) * layout::kSectorBytes);
    }
  }
  const size_t attribute = layout::kIpiOffset + layout::kIpiAttribute;
  if (controls.overwriteAttribute && file.size() > attribute) file[attribute] = controls.attribute;
}

bool signedAt(const std::vector<uint8_t>& file, size_t offset, const char* signature) {
  return file.size() >= offset + layout::kSignatureBytes &&
         std::memcmp(file.data() + offset, signature, layout::kSignatureBytes) == 0;
}

// An overview file's thumbnails, as its count and length say. The files the target makes
// (at most kMaxFileBytes) hold far fewer than a sheet has room for.
struct ExpectedSheet {
  Error error = Error::Ok;
  uint32_t listed = 0, shown = 0;
};
static_assert((kMaxFileBytes - layout::kFirstThumbnail) / layout::kThumbnailBytes < 30000, "every thumbnail fits");

ExpectedSheet expectedSheet(const std::vector<uint8_t>& file) {
  if (file.size() < layout::kOverviewCount + 2) return {Error::Truncated};
  const uint32_t listed = uint32_t{file[layout::kOverviewCount]} << 8 | file[layout::kOverviewCount + 1];
  if (listed == 0) return {Error::EmptyOverview};
  const uint64_t held =
      file.size() < layout::kFirstThumbnail ? 0 : (file.size() - layout::kFirstThumbnail) / layout::kThumbnailBytes;
  if (held == 0) return {Error::Truncated};
  return {Error::Ok, listed, static_cast<uint32_t>(std::min<uint64_t>(listed, held))};
}

// What open must answer, from the file's bytes alone (a refused read aside).
Error expectedOpen(const std::vector<uint8_t>& file, Level level) {
  if (signedAt(file, 0, layout::kOverviewSignature)) return expectedSheet(file).error;
  if (!signedAt(file, layout::kIpiOffset, layout::kIpiSignature)) return Error::NotImagePac;
  if (file.size() < geometry(level).end()) return Error::Truncated;
  return Error::Ok;
}

// The level asked for, or for a coded one no higher than the attribute byte names.
Level promisedLevel(const std::vector<uint8_t>& file, Level requested) {
  if (!isCoded(requested)) return requested;
  const unsigned highest = file[layout::kIpiOffset + layout::kIpiAttribute] >> layout::kHighestShift & layout::kHighestMask;
  const Level named = highest == 1 ? Level::FourBase : highest == 2 ? Level::SixteenBase : Level::Base;
  return std::min(requested, named);
}

// What a read of the rectangle must answer before any byte is fetched.
Error expectedRead(const Rect& r, size_t lineBytes, size_t pixel, int32_t width, int32_t height) {
  if (r.top < 0 || r.left < 0 || r.top >= height || r.left >= width) return Error::BadRect;
  if (r.bottom <= r.top || r.right < r.left) return Error::BadRect;
  if (lineBytes < pixel) return Error::BadBuffer;
  return Error::Ok;
}

struct ProgressLog {
  uint32_t calls = 0;
  uint32_t last = 0;
  uint32_t total = 0;
};

void logProgress(void* context, uint32_t done, uint32_t total) {
  auto* log = static_cast<ProgressLog*>(context);
  require(log->calls == 0 ? done == 0 : done >= log->last, "progress starts at 0 and never goes back");
  require(log->calls == 0 || total == log->total, "progress keeps its total");
  require(done <= total, "progress stays within its total");
  ++log->calls;
  log->last = done;
  log->total = total;
}

// A buffer of the target's own, whose failed allocation fails the target. Those of a whole
// level come from the reused memory; a rectangle's, of any size, from the heap, as a block
// kept for a size that never comes again would only take memory.
class Buffer {
 public:
  Buffer(size_t bytes, Memory& memory) : block_(memory, bytes), bytes_(bytes) {
    require(static_cast<bool>(block_), "the fuzz target has its memory");
  }
  uint8_t* data() const { return block_.get(); }
  size_t size() const { return bytes_; }
  const uint8_t* begin() const { return data(); }
  const uint8_t* end() const { return data() + bytes_; }

 private:
  MemoryBlock block_;
  size_t bytes_;
};

struct Outcome {
  Rect rect;
  size_t lineBytes;
  PixelLayout layout;
  Buffer buffer;
};

constexpr uint8_t kUnwritten = 0xA5;

// Whether count pixels of the channels at got hold the B, G, R pixels of samples of
// sampleBytes at bgr, reordered, with an opaque alpha. The caller has checked that both lie
// within their buffers, so the walk goes without the sanitizers' checks, as compareTurned's.
__attribute__((no_sanitize("address", "undefined"))) bool holdsPixels(const uint8_t* got, Channels channels,
                                                                      const uint8_t* bgr, size_t count,
                                                                      size_t sampleBytes) {
  const size_t from[4] = {redFirst(channels) ? 2u : 0u, 1, redFirst(channels) ? 0u : 2u, 3};
  const size_t samples = hasAlpha(channels) ? 4 : 3;
  unsigned differences = 0;
  for (size_t x = 0; x < count; ++x) {
    for (size_t s = 0; s < samples; ++s) {
      for (size_t b = 0; b < sampleBytes; ++b) {
        const uint8_t want = from[s] == 3 ? 0xFF : bgr[(3 * x + from[s]) * sampleBytes + b];
        differences |= got[(samples * x + s) * sampleBytes + b] ^ want;
      }
    }
  }
  return differences == 0;
}

// Reads into a buffer of exactly the lines the clipped rectangle covers, filled with a
// marker, so that a write past them is an error the sanitizer reports, and checks each
// read's status against what the rectangle, the source and the memory allow. Every read is
// of the one depth, in a layout of its own.
class Reader {
 public:
  Reader(Image& image, Depth depth, const FailingSource& source, const FailingMemory& memory)
      : image_(image), depth_(depth), source_(source), memory_(memory) {}

  // The successful read's outcome, or null.
  const Outcome* read(const Rect& rect, size_t lineBytes, RowOrder rowOrder, Channels channels,
                      Memory& memory = heapMemory()) {
    const auto width = static_cast<int32_t>(image_.width());
    const auto height = static_cast<int32_t>(image_.height());
    const PixelLayout layout{rowOrder, channels, depth_};
    const Error precheck = expectedRead(rect, lineBytes, pixelBytes(layout), width, height);
    const size_t rows = precheck == Error::Ok ? std::min<int32_t>(rect.bottom, height) - rect.top : 0;
    Outcome outcome{rect, lineBytes, layout, Buffer(std::max<size_t>(rows * lineBytes, 1), memory)};
    std::memset(outcome.buffer.data(), kUnwritten, outcome.buffer.size());

    ProgressLog log;
    const unsigned readRefusals = source_.refusals(), memoryRefusals = memory_.refusals();
    const Progress progress{logProgress, &log};
    const Error error = image_.read(rect, layout, outcome.buffer.data(), lineBytes, progress);
    const bool readRefused = source_.refusals() != readRefusals;
    const bool memoryRefused = memory_.refusals() != memoryRefusals;

    if (failure_ != Error::Ok) {
      require(error == failure_, "a failed read is sticky");
    } else if (precheck != Error::Ok) {
      require(error == precheck, "a bad rectangle or line is refused as such");
    } else {
      const Error cause = memoryRefused ? Error::OutOfMemory : readRefused ? Error::Unreadable : Error::Ok;
      require(error == cause, "a good read fails only when the memory or the source does");
    }
    if (error == Error::OutOfMemory || error == Error::Unreadable) failure_ = error;
    if (error != Error::Ok) {
      require(std::all_of(outcome.buffer.begin(), outcome.buffer.end(), [](uint8_t b) { return b == kUnwritten; }),
              "a failed read writes nothing");
      return nullptr;
    }
    require(log.calls >= 2 && log.last == rows && log.total == rows, "progress ends at the row count");
    require(log.calls <= 102, "progress comes at most about once per 1 % of the work");
    outcomes_.push_back(std::move(outcome));
    return &outcomes_.back();
  }

  // Every successful read holds the same pixels as the whole level, read bottom-up as B, G,
  // R, in its own layout, and nothing past the columns that fit its lines.
  void compareWith(const Buffer& level) const {
    const size_t bgrPixel = pixelBytes(depth_), stride = size_t{image_.width()} * bgrPixel;
    const size_t height = image_.height();
    require(level.size() == stride * height, "the whole level is whole");
    for (const Outcome& o : outcomes_) {
      const size_t pixel = pixelBytes(o.layout);
      const size_t lastColumn = std::min<size_t>(o.rect.right, image_.width() - 1);
      const size_t columns = std::min(lastColumn - o.rect.left + 1, o.lineBytes / pixel);
      const size_t rows = o.buffer.size() / o.lineBytes;
      for (size_t r = 0; r < rows; ++r) {
        const uint8_t* line = o.buffer.data() + r * o.lineBytes;
        const size_t row = o.layout.rows == RowOrder::BottomUp ? o.rect.top + r : height - 1 - (o.rect.top + r);
        require(row < height && o.rect.left + columns <= image_.width() && columns * pixel <= o.lineBytes,
                "a rectangle's rows lie within the level and its lines");
        const uint8_t* expected = level.data() + row * stride + size_t(o.rect.left) * bgrPixel;
        require(o.layout.channels == Channels::BGR ? std::memcmp(line, expected, columns * pixel) == 0
                                                   : holdsPixels(line, o.layout.channels, expected, columns, bgrPixel / 3),
                "a rectangle's rows hold the whole level's pixels in its layout");
        require(std::all_of(line + columns * pixel, line + o.lineBytes, [](uint8_t b) { return b == kUnwritten; }),
                "nothing is written past the columns asked for");
      }
    }
  }

 private:
  Image& image_;
  Depth depth_;
  const FailingSource& source_;
  const FailingMemory& memory_;
  std::vector<Outcome> outcomes_;
  Error failure_ = Error::Ok;
};

// The whole of an open image's level, bottom-up B, G, R in the depth.
Buffer wholeLevel(Image& image, Depth depth, const char* reads) {
  const size_t line = size_t{image.width()} * pixelBytes(depth);
  Buffer pixels(line * image.height(), reusedMemory());
  const Rect all{0, 0, static_cast<int16_t>(image.height()), static_cast<int16_t>(image.width() - 1)};
  const Error read = depth == Depth::Bytes ? image.read(all, pixels.data(), line) : image.readWords(all, pixels.data(), line);
  require(read == Error::Ok, reads);
  return pixels;
}

// The level decoded as stored, with rotation code 0, to check a turned one against.
Buffer storedLevel(const std::vector<uint8_t>& file, Level requested, Level presented, Rendering rendering,
                   const OutputColour& colour, Depth depth) {
  static std::vector<uint8_t> asStored;  // kept, as fileOf's file
  asStored.assign(file.begin(), file.end());
  asStored[layout::kIpiOffset + layout::kIpiAttribute] &= static_cast<uint8_t>(~layout::kRotationMask);
  MemorySource source(asStored.data(), asStored.size());
  Image image;
  require(image.open(source, requested, rendering, reusedMemory(), colour) == Error::Ok && image.level() == presented,
          "a pac that opens turned opens as stored");
  return wholeLevel(image, depth, "a stored level reads");
}

// The same level read on three threads: the same rows and the same damage, whatever the
// stream holds.
void checkOnThreads(const std::vector<uint8_t>& file, const Controls& controls, const Image& one, const Buffer& rows) {
  MemorySource source(file.data(), file.size());
  Image image;
  image.setThreads(3);
  require(image.open(source, controls.level, controls.rendering, reusedMemory(), controls.colour) == Error::Ok &&
              image.level() == one.level(),
          "a pac opens on several threads as on one");
  const Buffer several = wholeLevel(image, controls.depth, "a level reads on several threads");
  require(several.size() == rows.size() && std::memcmp(several.data(), rows.data(), rows.size()) == 0,
          "several threads read the rows one reads");
  require(image.damagedRows(Level::FourBase) == one.damagedRows(Level::FourBase) &&
              image.damagedRows(Level::SixteenBase) == one.damagedRows(Level::SixteenBase),
          "several threads count the damaged rows one counts");
}

// Each presented pixel is the stored pixel that the rotation code puts there. With W x H
// stored and rows counted from the bottom, stored (x, y) is at row H-1-y, column x as
// stored; turned, at (x, y) for code 1, (y, W-1-x) for 2 and (W-1-x, H-1-y) for 3. Walked
// a band of stored rows at a time, column by column, so that both levels' pixels at hand
// stay in the cache whichever way the turn runs. A pixel's offsets are affine in x and y, so
// they lie within both levels if the corners' do; checked here once, the walk over 6
// million pixels of 16Base goes without the sanitizers' checks, which would take longer
// than the decode itself.
__attribute__((no_sanitize("address", "undefined"))) void compareTurned(const Buffer& turned, const Buffer& asStored,
                                                                        uint8_t rotation, const LevelSize& stored,
                                                                        ptrdiff_t pixel) {
  const ptrdiff_t w = stored.width, h = stored.height;
  const ptrdiff_t turnedWidth = rotation & 1 ? h : w;
  const ptrdiff_t step = pixel * (rotation == 1 ? turnedWidth : rotation == 2 ? -1 : -h);
  // Where stored row y's first pixel is presented, in bytes.
  const auto firstOf = [&](ptrdiff_t y) {
    const ptrdiff_t row = rotation == 1 ? 0 : rotation == 2 ? y : w - 1;
    const ptrdiff_t column = rotation == 1 ? y : rotation == 2 ? w - 1 : h - 1 - y;
    return (row * turnedWidth + column) * pixel;
  };
  const ptrdiff_t bytes = pixel * w * h;
  for (const ptrdiff_t y : {ptrdiff_t{0}, h - 1}) {
    for (const ptrdiff_t x : {ptrdiff_t{0}, w - 1}) {
      const ptrdiff_t at = firstOf(y) + x * step;
      require(at >= 0 && at + pixel <= bytes, "the turned pixels lie within the level");
    }
  }
  require(turned.size() == size_t(bytes) && asStored.size() == size_t(bytes), "both levels are whole");
  // Nothing called inside the walk: a sanitized function would not be inlined into it.
  constexpr ptrdiff_t kBand = 64;
  const uint8_t* presented = turned.data();
  const uint8_t* storedPixels = asStored.data();
  for (ptrdiff_t top = 0; top < h; top += kBand) {
    const ptrdiff_t rows = std::min(h - top, kBand);
    ptrdiff_t first[kBand];
    const uint8_t* expected[kBand];
    for (ptrdiff_t i = 0; i < rows; ++i) {
      first[i] = firstOf(top + i);
      expected[i] = storedPixels + (h - 1 - top - i) * w * pixel;
    }
    unsigned differences = 0;
    for (ptrdiff_t x = 0; x < w; ++x) {
      for (ptrdiff_t i = 0; i < rows; ++i) {
        const uint8_t* want = expected[i] + pixel * x;
        const uint8_t* got = presented + first[i] + x * step;
        for (ptrdiff_t byte = 0; byte < pixel; ++byte) differences |= got[byte] ^ want[byte];
      }
    }
    require(differences == 0, "a turned level is the stored one, turned");
  }
}

// The coded level the model says the file offers for the request, and its streams parsed.
CodedLevels modelOf(const std::vector<uint8_t>& file, Level requested) {
  CodedLevels levels;
  levels.offered = offeredLevel(file, requested);
  if (levels.offered.level >= Level::FourBase)
    levels.fourBase = parseStream(file, levels.offered.fourBase);
  if (levels.offered.level == Level::SixteenBase)
    levels.sixteenBase = parseStream(file, levels.offered.sixteenBase);
  return levels;
}

// A decoded coded level's rows, each level's own: damaged as many as its stream's parse
// says, when the model follows it to the end, and never more than the level has.
void checkDamageCount(const Image& image, const CodedLevels& levels) {
  const bool sixteen = image.level() == Level::SixteenBase;
  const uint32_t fourBaseRows = levelSize(Level::FourBase).height;
  const uint32_t sixteenBaseRows = 2 * levelSize(Level::SixteenBase).height;  // Y, and C1 and C2 at half
  require(image.damagedRows(Level::FourBase) <= fourBaseRows &&
              image.damagedRows(Level::SixteenBase) <= (sixteen ? sixteenBaseRows : 0),
          "damaged rows are rows there are");
  require(image.damagedRows() == image.damagedRows(Level::FourBase) + image.damagedRows(Level::SixteenBase),
          "the damaged rows are those of the two levels");
  if (levels.fourBase.complete) {
    require(image.damagedRows(Level::FourBase) == levels.fourBase.damaged(),
            "4Base's damaged rows are those its stream's parse says");
  }
  if (sixteen && levels.sixteenBase.complete) {
    require(image.damagedRows(Level::SixteenBase) == levels.sixteenBase.damaged(),
            "16Base's damaged rows are those its stream's parse says");
  }
}

// The controls' rectangles, then the whole image in one read, which every other read must
// agree with; the whole read's outcome, or null.
const Outcome* readRequestsAndWhole(Reader& reader, const Image& image, const Controls& controls) {
  for (const ReadRequest& request : controls.reads)
    reader.read(request.rect, request.lineBytes, controls.rows, request.channels);
  const Rect all{0, 0, static_cast<int16_t>(image.height()), static_cast<int16_t>(image.width() - 1)};
  const Outcome* whole = reader.read(all, size_t{image.width()} * pixelBytes(controls.depth), RowOrder::BottomUp,
                                     Channels::BGR, reusedMemory());
  if (whole) reader.compareWith(whole->buffer);
  return whole;
}

Tally counts;

}  // namespace

const Tally& tally() { return counts; }

void runImagePac(const uint8_t* data, size_t size) {
  ++counts.executions;
  const Controls controls = parseControls(data, size);
  static std::vector<uint8_t> file;
  fileOf(data, size, controls, file);
  FailingSource source(file, controls.failingRead);
  FailingMemory memory(controls.failingRequest);

  Image image;
  const Error opened = image.open(source, controls.level, controls.rendering, memory, controls.colour);
  require(memory.refusals() == 0, "open asks for no working memory");
  if (source.refusals() != 0) {
    require(opened == Error::Unreadable && !image.isOpen(), "a refused read fails the open");
    return;
  }
  require(opened == expectedOpen(file, controls.level), "open answers what the header and the length say");
  require(image.isOpen() == (opened == Error::Ok), "a failed open leaves the image closed");
  if (opened != Error::Ok) return;

  if (controls.depth == Depth::Words) ++counts.words;
  if (!controls.colour.isStandardSrgb() || controls.colour.exposure != 0)
    ++counts.converted[static_cast<int>(controls.colour.space)];
  if (controls.colour.exposure != 0) ++counts.exposed;
  Reader reader(image, controls.depth, source, memory);
  if (signedAt(file, 0, layout::kOverviewSignature)) {
    const ExpectedSheet sheet = expectedSheet(file);
    require(image.isOverview() && image.thumbnails().listed == sheet.listed && image.thumbnails().shown == sheet.shown,
            "an overview shows the thumbnails its count and length give");
    require(image.width() >= 192 && image.height() >= 128 && image.width() <= 32767 && image.height() <= 32767,
            "an overview's sheet holds a thumbnail and fits a rectangle");
    readRequestsAndWhole(reader, image, controls);
    ++counts.overviews;
    return;
  }
  require(!image.isOverview(), "an image pac is no overview");

  const CodedLevels coded = isCoded(controls.level) ? modelOf(file, controls.level) : CodedLevels{};
  const Level presented = isCoded(controls.level) ? coded.offered.level : controls.level;
  require(image.level() == presented, "the level presented is the one the header, the tables and the length offer");
  require(image.missingLevel().loss == LevelLoss::None ? presented == promisedLevel(file, controls.level)
                                                       : presented < promisedLevel(file, controls.level) &&
                                                             image.missingLevel().level ==
                                                                 static_cast<Level>(static_cast<int>(presented) + 1),
          "a level missing is the one above the level presented, which the header and the request promise");
  const LevelSize stored = levelSize(presented);
  const uint8_t rotation = file[layout::kIpiOffset + layout::kIpiAttribute] & layout::kRotationMask;
  const bool quarterTurn = (rotation & 1) != 0;
  require(image.info().rotation == rotation, "the rotation is the attribute byte's");
  require(image.width() == (quarterTurn ? stored.height : stored.width) &&
              image.height() == (quarterTurn ? stored.width : stored.height),
          "the size is the level's, upright");

  const Outcome* whole = readRequestsAndWhole(reader, image, controls);
  if (!whole) return;
  // The whole level must be the level as stored, turned.
  if (rotation != 0) {
    compareTurned(whole->buffer, storedLevel(file, controls.level, presented, controls.rendering, controls.colour, controls.depth),
                  rotation, stored, static_cast<ptrdiff_t>(pixelBytes(controls.depth)));
  }

  const Image::StoredPlanes planes = image.storedPlanes();
  if (!isCoded(presented)) {
    require(image.damagedRows() == 0 && planes.y == nullptr, "a raw level has no coded rows");
    return;
  }
  require(planes.y != nullptr && planes.width == stored.width && planes.height == stored.height,
          "a decoded coded level's planes are its own");
  ++(presented == Level::FourBase ? counts.fourBase : counts.sixteenBase);
  checkDamageCount(image, coded);
  checkOnThreads(file, controls, image, whole->buffer);
  if (checkDamagedRows(file, controls.level, coded, image, controls.damage)) ++counts.damageChecks;
}

}  // namespace pcd::fuzz
