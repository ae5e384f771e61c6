#include "target.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "controls.h"
#include "pcd/byte_source.h"
#include "pcd/image.h"
#include "pcd/layout.h"
#include "pcd/memory.h"

namespace pcd::fuzz {

namespace {

// A broken promise is a crash, whatever NDEBUG says, so that the fuzzer keeps the input.
void require(bool condition, const char* promise) {
  if (condition) return;
  std::fprintf(stderr, "decoder broke a promise: %s\n", promise);
  std::abort();
}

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
    return heapMemory().acquire(bytes);
  }
  void release(uint8_t* block, size_t bytes) override { heapMemory().release(block, bytes); }
  unsigned refusals() const { return refusals_; }

 private:
  unsigned failingRequest_;
  unsigned requests_ = 0;
  unsigned refusals_ = 0;
};

std::vector<uint8_t> fileOf(const uint8_t* data, size_t size, const Controls& controls) {
  std::vector<uint8_t> file(data, data + size);
  if (controls.compact) {
    // Repeated rather than zero-filled, so that a misplaced pixel shows.
    file.resize(controls.fileBytes);
    for (size_t at = size; at < file.size(); at += size)
      std::memcpy(file.data() + at, data, std::min(size, file.size() - at));
  }
  const size_t attribute = layout::kIpiOffset + layout::kIpiAttribute;
  if (controls.overwriteAttribute && file.size() > attribute) file[attribute] = controls.attribute;
  return file;
}

bool signedAt(const std::vector<uint8_t>& file, size_t offset, const char* signature) {
  return file.size() >= offset + layout::kSignatureBytes &&
         std::memcmp(file.data() + offset, signature, layout::kSignatureBytes) == 0;
}

// What open must answer, from the file's bytes alone (a refused read aside).
Error expectedOpen(const std::vector<uint8_t>& file, Level level) {
  if (signedAt(file, 0, layout::kOverviewSignature)) return Error::OverviewFile;
  if (!signedAt(file, layout::kIpiOffset, layout::kIpiSignature)) return Error::NotImagePac;
  if (file.size() < geometry(level).end()) return Error::Truncated;
  return Error::Ok;
}

// What a read of the rectangle must answer before any byte is fetched.
Error expectedRead(const Rect& r, size_t lineBytes, int32_t width, int32_t height) {
  if (r.top < 0 || r.left < 0 || r.top >= height || r.left >= width) return Error::BadRect;
  if (r.bottom <= r.top || r.right < r.left) return Error::BadRect;
  if (lineBytes < 3) return Error::BadBuffer;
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

struct Outcome {
  Rect rect;
  size_t lineBytes;
  std::vector<uint8_t> buffer;
};

constexpr uint8_t kUnwritten = 0xA5;

// Reads into a buffer of exactly the lines the clipped rectangle covers, filled with a
// marker, so that a write past them is an error the sanitizer reports, and checks each
// read's status against what the rectangle, the source and the memory allow.
class Reader {
 public:
  Reader(Image& image, const FailingSource& source, const FailingMemory& memory)
      : image_(image), source_(source), memory_(memory) {}

  // The successful read's outcome, or null.
  const Outcome* read(const Rect& rect, size_t lineBytes) {
    const auto width = static_cast<int32_t>(image_.width());
    const auto height = static_cast<int32_t>(image_.height());
    const Error precheck = expectedRead(rect, lineBytes, width, height);
    const size_t rows = precheck == Error::Ok ? std::min<int32_t>(rect.bottom, height) - rect.top : 0;
    Outcome outcome{rect, lineBytes, std::vector<uint8_t>(std::max<size_t>(rows * lineBytes, 1), kUnwritten)};

    ProgressLog log;
    const unsigned readRefusals = source_.refusals(), memoryRefusals = memory_.refusals();
    const Error error = image_.read(rect, outcome.buffer.data(), lineBytes, {logProgress, &log});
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

  // Every successful read holds the same bytes as the whole level, and nothing past the
  // columns that fit its lines.
  void compareWith(const std::vector<uint8_t>& level) const {
    const size_t stride = size_t{image_.width()} * 3;
    for (const Outcome& o : outcomes_) {
      const size_t lastColumn = std::min<size_t>(o.rect.right, image_.width() - 1);
      const size_t columns = std::min(lastColumn - o.rect.left + 1, o.lineBytes / 3);
      const size_t rows = o.buffer.size() / o.lineBytes;
      for (size_t r = 0; r < rows; ++r) {
        const uint8_t* line = o.buffer.data() + r * o.lineBytes;
        const uint8_t* expected = level.data() + (o.rect.top + r) * stride + size_t(o.rect.left) * 3;
        require(std::memcmp(line, expected, columns * 3) == 0, "a rectangle's rows equal the whole level's");
        require(std::all_of(line + columns * 3, line + o.lineBytes, [](uint8_t b) { return b == kUnwritten; }),
                "nothing is written past the columns asked for");
      }
    }
  }

 private:
  Image& image_;
  const FailingSource& source_;
  const FailingMemory& memory_;
  std::vector<Outcome> outcomes_;
  Error failure_ = Error::Ok;
};

// The level decoded as stored, with rotation code 0, to check a turned one against.
std::vector<uint8_t> storedLevel(std::vector<uint8_t> file, Level level) {
  file[layout::kIpiOffset + layout::kIpiAttribute] &= static_cast<uint8_t>(~layout::kRotationMask);
  MemorySource source(file.data(), file.size());
  Image image;
  require(image.open(source, level) == Error::Ok, "a pac that opens turned opens as stored");
  std::vector<uint8_t> pixels(size_t{image.width()} * image.height() * 3);
  const Rect all{0, 0, static_cast<int16_t>(image.height()), static_cast<int16_t>(image.width() - 1)};
  require(image.read(all, pixels.data(), size_t{image.width()} * 3) == Error::Ok, "a stored level reads");
  return pixels;
}

// Each presented pixel is the stored pixel that the rotation code puts there. With W x H
// stored and rows counted from the bottom, stored (x, y) is at row H-1-y, column x as
// stored; turned, at (x, y) for code 1, (y, W-1-x) for 2 and (W-1-x, H-1-y) for 3. Walked
// one stored row at a time, a pixel a step.
void compareTurned(const std::vector<uint8_t>& turned, const std::vector<uint8_t>& asStored, uint8_t rotation,
                   const LevelGeometry& stored) {
  const ptrdiff_t w = stored.width, h = stored.height;
  const ptrdiff_t turnedWidth = rotation & 1 ? h : w;
  const ptrdiff_t step = 3 * (rotation == 1 ? turnedWidth : rotation == 2 ? -1 : -h);
  for (ptrdiff_t y = 0; y < h; ++y) {
    const uint8_t* expected = asStored.data() + (h - 1 - y) * w * 3;
    const ptrdiff_t row = rotation == 1 ? 0 : rotation == 2 ? y : w - 1;
    const ptrdiff_t column = rotation == 1 ? y : rotation == 2 ? w - 1 : h - 1 - y;
    // An offset, not a pointer: after the row's last pixel it may point before the buffer.
    ptrdiff_t at = (row * turnedWidth + column) * 3;
    for (ptrdiff_t x = 0; x < w; ++x, expected += 3, at += step)
      require(turned[at] == expected[0] && turned[at + 1] == expected[1] && turned[at + 2] == expected[2],
              "a turned level is the stored one, turned");
  }
}

}  // namespace

void runImagePac(const uint8_t* data, size_t size) {
  const Controls controls = parseControls(data, size);
  const std::vector<uint8_t> file = fileOf(data, size, controls);
  FailingSource source(file, controls.failingRead);
  FailingMemory memory(controls.failingRequest);

  Image image;
  const Error opened = image.open(source, controls.level, memory);
  require(memory.refusals() == 0, "open asks for no working memory");
  if (source.refusals() != 0) {
    require(opened == Error::Unreadable && !image.isOpen(), "a refused header read fails the open");
    return;
  }
  require(opened == expectedOpen(file, controls.level), "open answers what the header and the length say");
  require(image.isOpen() == (opened == Error::Ok), "a failed open leaves the image closed");
  if (opened != Error::Ok) return;

  const LevelGeometry stored = geometry(controls.level);
  const uint8_t rotation = file[layout::kIpiOffset + layout::kIpiAttribute] & layout::kRotationMask;
  const bool quarterTurn = (rotation & 1) != 0;
  require(image.info().rotation == rotation, "the rotation is the attribute byte's");
  require(image.width() == (quarterTurn ? stored.height : stored.width) &&
              image.height() == (quarterTurn ? stored.width : stored.height),
          "the size is the level's, upright");

  Reader reader(image, source, memory);
  for (const ReadRequest& request : controls.reads) reader.read(request.rect, request.lineBytes);
  // Last, the whole level in one read, which every other read must agree with, and which
  // must be the level as stored, turned.
  const Rect all{0, 0, static_cast<int16_t>(image.height()), static_cast<int16_t>(image.width() - 1)};
  const Outcome* whole = reader.read(all, size_t{image.width()} * 3);
  if (!whole) return;
  reader.compareWith(whole->buffer);
  if (rotation != 0) compareTurned(whole->buffer, storedLevel(file, controls.level), rotation, stored);
}

}  // namespace pcd::fuzz
