// The Windows program's 16-bit reader in this process, over the real module and library
// beside the test program: the rows, warnings and failure texts of a file read through
// PCDLIB32.dll's 16-bit read against the decoder core's words and against the module's
// 24-bit reading of the same file, in the settings the program presents; and both readers'
// rows in the encoders' layout, top-down R, G, B, against their bottom-up B, G, R.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <tuple>

#include "CoreRows.h"
#include "FileBytes.h"
#include "OpenFailure.h"
#include "TempFolder.h"
#include "TestPaths.h"
#include "ModuleReader.h"
#include "Win32Files.h"

namespace {

constexpr uint32_t kStripRows = 16;
// The rows as the module and the library read them, and as the converter's encoders take
// them.
constexpr RowLayout kDib{pcd::RowOrder::BottomUp, pcd::Channels::BGR};
constexpr RowLayout kTopDownRgb{pcd::RowOrder::TopDown, pcd::Channels::RGB};

ModuleReader& reader() {
  static const Win32Files files;
  static ModuleReader loaded(files);
  static const std::string error = [] {
    std::string reason;
    loaded.load(reason);
    return reason;
  }();
  EXPECT_EQ(error, "");
  return loaded;
}

class RecordedProgress final : public ReadProgress {
 public:
  void percentDone(int32_t percent) override { percents.push_back(percent); }
  std::vector<int32_t> percents;
};

struct Read {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rows;  // in the layout read, without padding
  std::string warning;
};

// Opens the file and reads all of it in strips of stripRows in the layout, into lines with
// 4 bytes to spare; each strip's progress runs from 0 to 100.
Read readAll(ImageSource& image, const std::string& path, pcd::Depth depth, const RowLayout& layout = kDib,
             uint32_t stripRows = kStripRows) {
  Read read;
  std::string error;
  EXPECT_TRUE(image.open(path, read.width, read.height, error)) << error;
  const uint32_t rowBytes = read.width * pcd::pixelBytes(depth), stride = rowBytes + 4;
  std::vector<uint8_t> strip(size_t{stripRows} * stride);
  for (uint32_t row = 0; row < read.height; row += stripRows) {
    const uint32_t count = std::min(stripRows, read.height - row);
    RecordedProgress progress;
    EXPECT_TRUE(image.readRows(row, count, layout, strip.data(), stride, &progress, error)) << error;
    EXPECT_TRUE(!progress.percents.empty() && progress.percents.front() == 0 && progress.percents.back() == 100 &&
                std::is_sorted(progress.percents.begin(), progress.percents.end()))
        << "rows " << row << " on";
    if (read.warning.empty()) read.warning = image.warning();
    for (uint32_t i = 0; i < count; ++i)
      read.rows.insert(read.rows.end(), strip.begin() + i * stride, strip.begin() + i * stride + rowBytes);
  }
  return read;
}

// Bottom-up B, G, R rows as top-down R, G, B ones.
std::vector<uint8_t> topDownRgb(const std::vector<uint8_t>& dib, uint32_t width, pcd::Depth depth) {
  const size_t sample = depth == pcd::Depth::Bytes ? 1 : 2, rowBytes = size_t{width} * 3 * sample;
  std::vector<uint8_t> rows;
  for (size_t row = dib.size() / rowBytes; row-- > 0;) {
    for (size_t x = 0; x < width; ++x) {
      for (size_t channel = 3; channel-- > 0;) {
        const auto from = dib.begin() + row * rowBytes + (x * 3 + channel) * sample;
        rows.insert(rows.end(), from, from + sample);
      }
    }
  }
  return rows;
}

std::vector<uint8_t> unpadded(const CoreImage& core, pcd::Depth depth) {
  const size_t rowBytes = size_t{core.width} * pcd::pixelBytes(depth), stride = (rowBytes + 3) / 4 * 4;
  std::vector<uint8_t> rows;
  for (uint32_t row = 0; row < core.height; ++row)
    rows.insert(rows.end(), core.rows.begin() + row * stride, core.rows.begin() + row * stride + rowBytes);
  return rows;
}

// Each rotation the pacs are stored with, each level kind and each rendering, and a file
// whose 16Base rows are cut short: the words are the core's for the settings presented, each
// within one step of the module's byte for the same pixel scaled to 16 bits, and the
// warnings are the module's.
TEST(LibraryImage, ReadsTheModulesPixelsAtSixteenBits) {
  TempFolder folder;
  const std::vector<uint8_t> whole = readBytes(besideExecutable("landscape-16base.pcd"));
  ASSERT_FALSE(whole.empty());
  writeBytes(folder / "cut.pcd", std::vector<uint8_t>(whole.begin(), whole.end() - 400000));
  const struct {
    std::string path;
    const char* level;
    const char* rendering;
    pcd::Level core;
    pcd::Rendering coreRendering;
    bool warns;
  } cases[] = {
      {besideExecutable("landscape-16base.pcd"), "base", "", pcd::Level::Base, pcd::Rendering::Keep, false},
      {besideExecutable("portrait-16base.pcd"), "16base", "clip", pcd::Level::SixteenBase, pcd::Rendering::Clip, false},
      {besideExecutable("portrait-cw.pcd"), "4base", "full", pcd::Level::FourBase, pcd::Rendering::Full, false},
      {folder / "cut.pcd", "16base", "keep", pcd::Level::SixteenBase, pcd::Rendering::Keep, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " at " + c.level + ", " + c.rendering);
    reader().present({c.core, c.coreRendering, {}});
    const std::unique_ptr<ImageSource> wordSource = reader().newImageSource(pcd::Depth::Words);
    const std::unique_ptr<ImageSource> byteSource = reader().newImageSource(pcd::Depth::Bytes);
    const Read words = readAll(*wordSource, c.path, pcd::Depth::Words);
    const Read bytes = readAll(*byteSource, c.path, pcd::Depth::Bytes);
    const CoreImage core = coreImage(c.path, c.core, c.coreRendering, pcd::Depth::Words);
    ASSERT_EQ(words.width, core.width);
    ASSERT_EQ(words.height, core.height);
    ASSERT_EQ(bytes.width, core.width);
    ASSERT_EQ(bytes.height, core.height);
    EXPECT_TRUE(words.rows == unpadded(core, pcd::Depth::Words)) << "the core's words";
    ASSERT_EQ(words.rows.size(), 2 * bytes.rows.size());
    size_t apart = 0;
    for (size_t channel = 0; channel < bytes.rows.size(); ++channel) {
      const int word = words.rows[2 * channel] | words.rows[2 * channel + 1] << 8;
      apart += std::abs(word - bytes.rows[channel] * 257) > 257;
    }
    EXPECT_EQ(apart, 0u) << "channels further than one step from the module's";
    EXPECT_EQ(words.warning, bytes.warning);
    EXPECT_EQ(!words.warning.empty(), c.warns) << words.warning;
    // As the encoders take them, in strips that leave a short one at the end.
    for (const auto& [source, depth, dib] : {std::tuple(wordSource.get(), pcd::Depth::Words, &words),
                                             std::tuple(byteSource.get(), pcd::Depth::Bytes, &bytes)}) {
      const Read rgb = readAll(*source, c.path, depth, kTopDownRgb, 7);
      EXPECT_TRUE(rgb.rows == topDownRgb(dib->rows, dib->width, depth)) << "top-down R, G, B at " << pcd::pixelBytes(depth);
    }
  }
  reader().present(pcd::Settings{});
}

// A file that cannot be opened gets the module's text and the library's reason, whichever
// reader opens it; rows outside the image are refused without a read.
TEST(LibraryImage, FailsWithTheModulesTexts) {
  TempFolder folder;
  writeBytes(folder / "short.pcd", std::vector<uint8_t>(5000, 0));
  writeBytes(folder / "text.pcd", std::vector<uint8_t>(800000, 'x'));
  CreateDirectoryA((folder / "folder.pcd").c_str(), nullptr);
  const std::unique_ptr<ImageSource> words = reader().newImageSource(pcd::Depth::Words);
  const std::unique_ptr<ImageSource> bytes = reader().newImageSource(pcd::Depth::Bytes);
  for (const char* name : {"missing.pcd", "short.pcd", "text.pcd", "folder.pcd"}) {
    SCOPED_TRACE(name);
    uint32_t width = 0, height = 0;
    std::string wordError, byteError;
    EXPECT_FALSE(words->open(folder / name, width, height, wordError));
    EXPECT_FALSE(bytes->open(folder / name, width, height, byteError));
    EXPECT_EQ(wordError, byteError);
  }
  uint32_t width = 0, height = 0;
  std::string error;
  EXPECT_FALSE(words->open(folder / "missing.pcd", width, height, error));
  EXPECT_EQ(error, "Cannot open file. (" + missingFileReason() + ")");

  ASSERT_TRUE(words->open(besideExecutable("portrait-cw.pcd"), width, height, error)) << error;
  std::vector<uint8_t> strip(size_t{kStripRows} * width * 6, 0xA5);
  EXPECT_FALSE(words->readRows(height - 1, 2, kDib, strip.data(), width * 6, nullptr, error));
  EXPECT_EQ(error, "rows " + std::to_string(height - 1) + " up to " + std::to_string(height + 1) +
                       " lie outside the image's " + std::to_string(height) + " rows");
  EXPECT_EQ(strip, std::vector<uint8_t>(strip.size(), 0xA5));
}

}  // namespace
