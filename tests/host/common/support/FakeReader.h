#pragma once
// A reader of pictures that the test describes, for files that exist in a MemoryFiles: each
// opens at its size, reads rows of a known pattern, and fails or warns as told. It records
// what the converter asked of it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ImageReader.h"
#include "MemoryFiles.h"

struct FakePicture {
  uint32_t width = 6, height = 5;
  std::string openFailure;  // the reader's text for a failed open; "" to open
  std::string readFailure;  // for every read
  std::string warning;      // after each read
  PacHeader header;         // what the open hands on
};

class FakeReader final : public ImageReader {
 public:
  explicit FakeReader(MemoryFiles& files) : files_(files) {}

  // The picture, and a file of its name.
  void add(const std::string& path, const FakePicture& picture);
  // Sample `channel` (0 B, 1 G, 2 R) of the pixel at `column` in row `row`, counted from the
  // bottom, of the picture's rows; a byte's worth at 8 bits.
  static uint16_t sample(uint32_t row, uint32_t column, int channel, pcd::Depth depth);

  bool loadsModule() const override { return false; }
  bool load(std::string& error) override;
  std::string version() const override { return "reader: fake"; }
  std::string fileTypes() const override { return "Fake (*.pcd)"; }
  void present(const pcd::Settings& settings) override;
  std::unique_ptr<ImageSource> newImageSource(pcd::Depth depth) override;

  std::string loadFailure;  // load()'s reason; "" to load
  // What the converter asked: the settings presented (how often), headers, sources made.
  pcd::Settings presented;
  int presentations = 0;
  int headersAsked = 0;
  int sourcesMade = 0;
  std::map<std::string, std::vector<uint8_t>> turnsOpened;  // each path's codes at its open

 private:
  class Source;
  MemoryFiles& files_;
  std::map<std::string, FakePicture> pictures_;
};
