#pragma once
// An encoder of the imaging component writing into memory, with its one frame started at a
// size and in a pixel format, then finished into the file's bytes: what the PNG and JPEG
// writer and the probes of the encoders (WicWordOrder.h, WicQuality.h) are made of.
#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <vector>

struct WicFrame {
  Microsoft::WRL::ComPtr<IStream> memory;
  Microsoft::WRL::ComPtr<IWICBitmapEncoder> encoder;
  Microsoft::WRL::ComPtr<IWICBitmapFrameEncode> frame;
};

// S_OK, or the failure with what failed in step: "get memory", "start" or "take its pixels"
// (also when the encoder would take the pixels only in another format). quality, 0 to 1, is
// written as the encoder's ImageQuality option; negative, none is written.
HRESULT startWicFrame(IWICImagingFactory* factory, const GUID& container, uint32_t width, uint32_t height,
                      const WICPixelFormatGUID& pixels, float quality, WicFrame& started, const char*& step);

// After the last rows: S_OK with the whole file, or the failure with what failed in step:
// "finish the file" or "hand over the file".
HRESULT finishWicFrame(WicFrame& started, std::vector<uint8_t>& file, const char*& step);
