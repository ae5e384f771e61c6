#pragma once
// JPEG files written through libjpeg-turbo as the rows come, top row first, R, G, B, at the
// quality and chroma subsampling asked for, with the scan's metadata and the rows' ICC
// profile in APP1 and APP2 segments; the finished file goes to the output in one piece.
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "MetadataSegments.h"
#include "OutputFile.h"
#include "RowSink.h"
#include "ScanMetadata.h"
#include "Subsampling.h"

class JpegWriter final : public RowSink {
 public:
  JpegWriter(OutputFile& output, uint32_t width, uint32_t height, uint32_t rowStride, uint32_t rowsPerRead,
             const ScanMetadata& scan, int quality, Subsampling subsampling);
  ~JpegWriter() override;
  JpegWriter(const JpegWriter&) = delete;
  JpegWriter& operator=(const JpegWriter&) = delete;

  RowLayout layout() const override { return {pcd::RowOrder::TopDown, pcd::Channels::RGB}; }
  bool start(std::string& error) override;
  uint8_t* room() override { return strip_.data(); }
  bool take(uint32_t count, std::string& error) override;
  bool finish(std::string& error) override;

 private:
  // libjpeg reports errors by a long jump back into the call that failed.
  struct Failure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
  };
  static void onError(j_common_ptr codec);
  bool failed(std::string& error);

  OutputFile& output_;
  const uint32_t width_, height_, rowStride_;
  const int quality_;
  const Subsampling subsampling_;
  std::vector<uint8_t> strip_;
  std::vector<JpegSegment> segments_;
  jpeg_compress_struct codec_{};
  Failure failure_{};
  bool created_ = false;
  unsigned char* file_ = nullptr;  // libjpeg's memory destination
  unsigned long fileBytes_ = 0;
};
