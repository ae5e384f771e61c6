// The encoder path on its own: strips of bottom-up rows fed as the conversion feeds them,
// read back through the imaging component, top row first, for both formats; on a thread
// that holds the imaging component and on one that does not.
#include <gtest/gtest.h>
#include <wincodec.h>

#include <thread>

#include "TempFolder.h"
#include "WicReading.h"
#include "WicWriter.h"
#include "Win32OutputFile.h"

namespace {

constexpr uint32_t kWidth = 5, kHeight = 7, kStride = 16, kRowsPerRead = 3;

// Every byte tells its picture row (top first) and place in the row.
uint8_t pictureByte(uint32_t row, uint32_t byte) { return static_cast<uint8_t>(row * 31 + byte * 3 + 1); }

// Writes the picture as the conversion does: strips from the top, each bottom-up.
std::string writePicture(OutputFormat format, const std::string& path) {
  Win32OutputFile output;
  std::string error;
  if (!output.create(path, error)) return error;
  WicWriter writer(output, format, kWidth, kHeight, kStride, kRowsPerRead);
  if (!writer.start(error)) return error;
  for (uint32_t done = 0; done < kHeight;) {
    const uint32_t count = std::min(kRowsPerRead, kHeight - done);
    const uint32_t first = kHeight - done - count;  // bottom-up row number of the strip's first row
    for (uint32_t i = 0; i < count; ++i)
      for (uint32_t b = 0; b < kWidth * 3; ++b)
        writer.room()[i * kStride + b] = pictureByte(kHeight - 1 - (first + i), b);
    if (!writer.take(count, error)) return error;
    done += count;
  }
  if (!writer.finish(error) || !output.commit(false, error)) return error;
  return {};
}

void expectPicture(const std::string& path, const GUID& container) {
  WicPicture picture;
  std::string error;
  ASSERT_TRUE(readWithWic(path, picture, error)) << path << ": " << error;
  EXPECT_TRUE(picture.container == container) << path;
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);
  for (uint32_t row = 0; row < kHeight; ++row)
    for (uint32_t b = 0; b < kWidth * 3; ++b)
      ASSERT_EQ(picture.pixels[row * kWidth * 3 + b], pictureByte(row, b)) << path << " row " << row;
}

TEST(WicWriter, StripsOfBottomUpRowsBecomeAPictureTopRowFirst) {
  TempFolder folder;
  const struct {
    OutputFormat format;
    const char* name;
    GUID container;
  } cases[] = {{OutputFormat::Png, "p.png", GUID_ContainerFormatPng},
               {OutputFormat::Tiff, "t.tif", GUID_ContainerFormatTiff}};
  for (const auto& c : cases) {
    // A thread of a batch holds the component across its files; any other thread gets it
    // for the one file.
    std::thread([&] {
      const ImagingThread imaging;
      for (const char* file : {"held 1 ", "held 2 "})
        EXPECT_EQ(writePicture(c.format, folder / (file + std::string(c.name))), "");
      EXPECT_EQ(ImagingThread::current(), &imaging);
    }).join();
    std::thread([&] {
      EXPECT_EQ(writePicture(c.format, folder / c.name), "");
      EXPECT_EQ(ImagingThread::current(), nullptr) << "the writer's own is gone with it";
    }).join();
    for (const char* file : {"held 1 ", "held 2 ", ""}) expectPicture(folder / (file + std::string(c.name)), c.container);
  }
  EXPECT_EQ(folderEntries(folder.path()).size(), 6u) << "no temporary file left";
}

}  // namespace
