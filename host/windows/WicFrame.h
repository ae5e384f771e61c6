#pragma once
// An encoder of the imaging component writing into memory, with its one frame started at a
// size and in a pixel format, then finished into the file's bytes: what the PNG and JPEG
// writer and the probes of the encoders (WicWordOrder.h, WicJpegOptions.h) are made of.
#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <vector>

#include "Subsampling.h"

struct WicFrame {
  Microsoft::WRL::ComPtr<IStream> memory;
  Microsoft::WRL::ComPtr<IWICBitmapEncoder> encoder;
  Microsoft::WRL::ComPtr<IWICBitmapFrameEncode> frame;
};

// The encoder's options for the frame; negative ones are not written.
struct WicOptions {
  float quality = -1;    // ImageQuality, 0 to 1
  int subsampling = -1;  // JpegYCrCbSubsampling, a WICJpegYCrCbSubsamplingOption
};

// A JPEG frame's: quality 1 to 100, the chroma subsampled as asked.
WicOptions jpegWicOptions(int quality, Subsampling subsampling);

// S_OK, or the failure with what failed in step: "get memory", "start" or "take its pixels"
// (also when the encoder would take the pixels only in another format). An encoder whose
// options lack JpegYCrCbSubsampling encodes without it: what it wrote tells (jpegLumaSampling).
HRESULT startWicFrame(IWICImagingFactory* factory, const GUID& container, uint32_t width, uint32_t height,
                      const WICPixelFormatGUID& pixels, const WicOptions& options, WicFrame& started,
                      const char*& step);

// After the last rows: S_OK with the whole file, or the failure with what failed in step:
// "finish the file" or "hand over the file".
HRESULT finishWicFrame(WicFrame& started, std::vector<uint8_t>& file, const char*& step);
