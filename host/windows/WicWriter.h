#pragma once
// PNG and JPEG files written through the platform's imaging component (WIC), which Windows
// has and Wine provides. The encoder writes into memory; the scan's metadata goes into the
// finished file by the format's rules (MetadataSegments.h), since the component's metadata
// writer does not take it under Wine, and the file goes to the output in one piece.
#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <optional>
#include <vector>

#include "OutputFile.h"
#include "ScanMetadata.h"
#include "OutputFormat.h"
#include "RowSink.h"
#include "Subsampling.h"
#include "WicFrame.h"
#include "pcd/Depth.h"

// The imaging component made ready on the calling thread for as long as the object lives:
// the thread in COM's multithreaded apartment and one factory, both set up at the first
// use. Creating a factory is slow under Wine, so each conversion thread holds one of these
// around all its files; a writer on a thread without one sets up its own.
class ImagingThread {
 public:
  ImagingThread();
  ~ImagingThread();
  ImagingThread(const ImagingThread&) = delete;
  ImagingThread& operator=(const ImagingThread&) = delete;

  // The one the calling thread holds, or null.
  static ImagingThread* current();
  // Null with the reason when COM or the component cannot be had.
  IWICImagingFactory* factory(std::string& error);

 private:
  ImagingThread* outer_;
  bool entered_ = false;  // this object entered the apartment and leaves it
  Microsoft::WRL::ComPtr<IWICImagingFactory> factory_;
};

// The rows come top row first, in the pixel formats the encoders take: 24-bit pixels as
// B, G, R bytes (Wine's PNG encoder refuses them as R, G, B), 48-bit ones as R, G, B words.
class WicWriter final : public RowSink {
 public:
  // format is PNG (rows of bytes or little-endian words) or JPEG (bytes); quality, 1 to 100,
  // and the subsampling are JPEG's.
  WicWriter(OutputFile& output, OutputFormat format, uint32_t width, uint32_t height, uint32_t rowStride,
            uint32_t rowsPerRead, pcd::Depth depth, const ScanMetadata& scan, int quality, Subsampling subsampling);

  RowLayout layout() const override {
    return {pcd::RowOrder::TopDown, depth_ == pcd::Depth::Bytes ? pcd::Channels::BGR : pcd::Channels::RGB};
  }
  bool start(std::string& error) override;
  uint8_t* room() override { return strip_.data(); }
  bool take(uint32_t count, std::string& error) override;
  bool finish(std::string& error) override;

 private:
  bool failed(HRESULT result, const char* step, std::string& error) const;

  // First, so that it goes last: the objects below belong to its apartment.
  std::optional<ImagingThread> ownThread_;
  OutputFile& output_;
  const OutputFormat format_;
  const pcd::Depth depth_;
  const ScanMetadata scan_;
  const int quality_;
  const Subsampling subsampling_;
  const uint32_t width_, height_, rowStride_;
  std::vector<uint8_t> strip_;
  bool bigEndianWords_ = false;  // how the PNG encoder takes 16-bit samples (WicWordOrder.h)
  WicFrame encoding_;
};
