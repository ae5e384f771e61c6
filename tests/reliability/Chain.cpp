/*
 * Produces one image conversion in two ways for tests to compare: `convert` drives the module's
 * exports, `coreConversion` asks the decoder core. Both divide the height with `stripsRead`, place
 * a strip at its first row times the stride, and record failures in the same fields, so equal
 * results agree down to the row bytes. `SetUp` has to bind the exports and the image counter
 * before `convert`, `errorText` or `openImages` can run.
 */
#include "Chain.h"

#include <algorithm>
#include <numeric>

#include "BufferPool.h"
#include "Diagnostics.h"
#include "LibraryFixture.h"
#include "TestPaths.h"
#include "pcd/ByteSource.h"
#include "pcd/Image.h"
#include "pcd/Settings.h"

bool operator==(const Conversion& a, const Conversion& b) {
  return a.result == b.result && a.failedIn == b.failedIn && a.error == b.error && a.width == b.width &&
         a.height == b.height && a.rows == b.rows;
}

// The checksum depends on byte order: bytes 1, 2 give 33, but 2, 1 give 63.
void PrintTo(const Conversion& c, std::ostream* out) {
  *out << "{result " << c.result << " in '" << c.failedIn << "' \"" << c.error << "\", " << c.width << " x "
       << c.height << ", " << c.rows.size() << " row bytes, checksum " << std::hex
       << std::accumulate(c.rows.begin(), c.rows.end(), uint32_t{0}, [](uint32_t sum, uint8_t b) { return sum * 31 + b; })
       << std::dec << "}";
}

// Rounds a row up to whole 32-bit words: width 5 needs 120 bits, so 4 words or 16 bytes.
int32_t dibStride(int32_t width) { return (24 * width + 31) / 32 * 4; }

namespace {

struct Strip {
  int32_t first;
  int32_t count;
};

// The strips a conversion reads, top to bottom, never overlapping.
std::vector<Strip> stripsRead(int32_t height, int32_t stripRows, RowsRead rowsRead) {
  std::vector<Strip> strips;
  if (rowsRead == RowsRead::Ends) {
    const int32_t firstEnd = std::min(stripRows, height);
    // Starting no earlier than the first strip's end prevents overlap: height 20 in strips of 16
    // gives rows 0-15 and 16-19, height 10 a single strip.
    const int32_t lastBegin = std::max(firstEnd, height - stripRows);
    strips.push_back({0, firstEnd});
    if (lastBegin < height) strips.push_back({lastBegin, height - lastBegin});
    return strips;
  }
  // `stripRows` must be positive or the loop never advances.
  for (int32_t row = 0; row < height; row += stripRows) strips.push_back({row, std::min(stripRows, height - row)});
  return strips;
}

}  // namespace

Conversion coreConversion(const uint8_t* bytes, size_t size, pcd::Level level, int32_t stripRows,
                          RowsRead rowsRead) {
  pcd::MemorySource source(bytes, size);
  // Memory handed on from one image to the next, as the library does: fresh pages for every
  // coded level would cost more than decoding it.
  static BufferPool memory;
  pcd::Image image;
  Conversion expected;
  if (image.open(source, level, pcd::Settings{}.rendering, memory) != pcd::Error::Ok) {
    expected.result = 0;
    expected.failedIn = "init_image";
    expected.error = "Cannot open file.";
    return expected;
  }
  expected.width = static_cast<int32_t>(image.width());
  expected.height = static_cast<int32_t>(image.height());
  const size_t stride = dibStride(expected.width);
  expected.rows.assign(stride * expected.height, 0);
  for (const Strip& strip : stripsRead(expected.height, stripRows, rowsRead)) {
    // The row bound is one past the strip, the column bound the last column: 16 rows from 32 at
    // width 768 give {32, 0, 48, 767}.
    const pcd::Rect rect{static_cast<int16_t>(strip.first), 0, static_cast<int16_t>(strip.first + strip.count),
                         static_cast<int16_t>(expected.width - 1)};
    if (image.read(rect, expected.rows.data() + strip.first * stride, stride) != pcd::Error::Ok) {
      expected.result = 0;
      expected.failedIn = "read_rows";
      expected.error = "Error reading from file.";
      // Strips already read are dropped but the size stays, as in `convert`, so failures compare
      // equal too.
      expected.rows.clear();
      break;
    }
  }
  return expected;
}

void presentLevel(pcd::Level level) {
  // Indexed by the level's numeric value, so the order must follow `pcd::Level`.
  const char* names[] = {"base16", "base4", "base", "4base", "16base"};
  SetEnvironmentVariableA("PCDLIB_RESOLUTION", names[static_cast<size_t>(level)]);
}

HMODULE ChainTest::library() { return LibraryTest::library(); }

HMODULE ChainTest::module() {
  // The comma operator runs `library()` first, so our library is already in the process when the
  // module loads and looks for it by name.
  static const HMODULE loaded = (library(), LoadLibraryA(besideExecutable("PX31PCD.dil").c_str()));
  return loaded;
}

void ChainTest::SetUp() {
  ASSERT_NE(module(), nullptr) << "PX31PCD.dil did not load";
  ASSERT_TRUE(bindModuleExports(module(), pcd));
  ASSERT_EQ(GetModuleHandleA("PCDLIB32.dll"), library()) << "the module is bound to our library";
  ASSERT_TRUE(bindOrdinal(library(), kOpenImageCountOrdinal, openImageCount_));
  ASSERT_EQ(openImages(), 0u) << "a test before this one left images open";
}

void ChainTest::TearDown() {
  EXPECT_EQ(openImages(), 0u) << "images left open";
  // Null deletes the variable, so one test's level does not carry into the next.
  SetEnvironmentVariableA("PCDLIB_RESOLUTION", nullptr);
}

std::string ChainTest::errorText() const {
  char text[256] = {};
  pcd.error_string(text, sizeof text);
  return text;
}

uint32_t ChainTest::openImages() const { return openImageCount_(); }

// The host holds only a pointer, while `GlobalFree` takes the block's handle.
void ChainTest::freeHeader(const ImageInfo& info) { GlobalFree(GlobalHandle(info.bitmapHeader)); }

Conversion ChainTest::convert(const char* path, int32_t stripRows, ProgressRecord* progress,
                              RowsRead rowsRead) const {
  Conversion got;
  // Only 1 counts as success; the error text is fetched at once, before a later call can replace
  // it.
  const auto failed = [&](int32_t result, const char* operation) {
    if (result == 1) return false;
    got.result = result;
    got.failedIn = operation;
    got.error = errorText();
    got.rows.clear();
    return true;
  };
  HGLOBAL handle = nullptr;
  if (failed(pcd.init_image(path, &handle, 0, 0, 0, 0), "init_image")) return got;
  ImageInfo info{};
  if (!failed(pcd.buildDIBhead(handle, &info), "buildDIBhead")) {
    got.width = info.width;
    got.height = info.height;
    freeHeader(info);
    const int32_t stride = dibStride(got.width);
    got.rows.assign(size_t(stride) * got.height, 0);
    for (const Strip& strip : stripsRead(got.height, stripRows, rowsRead)) {
      // Each strip is positioned explicitly because `Ends` can jump over rows; a failed `set_row`
      // skips the read.
      if (failed(pcd.set_row(handle, strip.first), "set_row") ||
          failed(pcd.read_rows(handle, got.rows.data() + size_t(strip.first) * stride, strip.count, stride, 0,
                               progress),
                 "read_rows"))
        break;
    }
  }
  // Also reached after a failed header or read, so the image is closed on those paths too.
  pcd.close_image(handle);
  return got;
}
