/*
 * Copies samples into a test's working folder and compares the BMPs found there with the core
 * decoder's picture of the same image pac, header fields as well as rows.
 */
#include "HostTest.h"

#include <windows.h>

#include "BmpReading.h"
#include "FileBytes.h"
#include "Product.h"

std::string HostTest::copySample(const std::string& name, const std::string& as) {
  const std::string path = work / (as.empty() ? name : as);
  // FALSE lets a copy replace an earlier one, as when a test copies the same sample again for each
  // resolution.
  EXPECT_TRUE(CopyFileA(samplePath(name).c_str(), path.c_str(), FALSE)) << name;
  return path;
}

void HostTest::expectCoreBmp(const std::string& bmpPath, const std::string& pacPath,
                             pcd::Level level) {
  const std::vector<uint8_t> bytes = readBytes(bmpPath);
  BmpContents bmp;
  std::string error;
  ASSERT_TRUE(readBmp(bytes, bmp, error)) << bmpPath << ": " << error;
  const CoreImage core = coreImage(pacPath, level);
  EXPECT_EQ(bmp.fileBytes, bytes.size());
  // The 14-byte file header and the 40-byte info header make 54, so the pixels follow at once,
  // with no colour table between.
  EXPECT_EQ(bmp.pixelOffset, 54u);
  EXPECT_EQ(bmp.infoBytes, 40u);
  EXPECT_EQ(bmp.width, static_cast<int32_t>(core.width));
  EXPECT_EQ(bmp.height, static_cast<int32_t>(core.height)) << "bottom-up, so positive";
  EXPECT_EQ(bmp.planes, 1);
  EXPECT_EQ(bmp.bitCount, 24);
  EXPECT_EQ(bmp.compression, static_cast<uint32_t>(BI_RGB));
  EXPECT_TRUE(bmp.rows == core.rows) << bmpPath << " differs from the core decoder's rows";
}

std::vector<std::string> sampleNames() {
  std::vector<std::string> names;
  for (const BundledSample& sample : bundledSamples()) names.push_back(sample.fileName);
  return names;
}
