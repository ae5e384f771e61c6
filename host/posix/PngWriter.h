#pragma once
// PNG files written through libpng as the rows come, top row first, into writes of about a
// quarter MiB to the output.
#include <png.h>

#include <string>
#include <vector>

#include "OutputFile.h"
#include "RowSink.h"

class PngWriter final : public RowSink {
 public:
  PngWriter(OutputFile& output, uint32_t width, uint32_t height, uint32_t rowStride, uint32_t rowsPerRead);
  ~PngWriter() override;
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  bool start(std::string& error) override;
  bool topRowFirst() const override { return true; }
  uint8_t* room() override { return strip_.data(); }
  bool take(uint32_t count, std::string& error) override;
  bool finish(std::string& error) override;

 private:
  static void onError(png_structp png, png_const_charp message);
  static void onWarning(png_structp png, png_const_charp message);
  static void onWrite(png_structp png, png_bytep data, size_t bytes);
  static void onFlush(png_structp png);
  bool failed(std::string& error);
  bool flush();

  OutputFile& output_;
  const uint32_t width_, height_, rowStride_;
  std::vector<uint8_t> strip_;
  std::vector<uint8_t> pending_;  // encoded bytes not yet written
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  std::string error_;  // libpng's message, or the output's
};
