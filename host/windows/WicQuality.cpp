/*
 * Compares two JPEG encodings of the same small picture, asked for at 0.1 and 0.9. Equal files
 * mean that the quality was ignored. jpegQualityHonoured keeps the answer of probe, failure
 * included, in a static for later calls.
 */
#include "WicQuality.h"

#include <cstdint>
#include <vector>

#include "WicFrame.h"

namespace {

constexpr uint32_t kSide = 16;

struct Probe {
  HRESULT result;
  bool honoured;
};

// The picture as a JPEG file at quality (0 to 1): a pattern with detail in every block, so
// that the quantisation shows.
HRESULT encode(IWICImagingFactory* factory, float quality, std::vector<uint8_t>& file) {
  std::vector<uint8_t> pixels(kSide * kSide * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 % 251);
  WicFrame encoding;
  const char* step = nullptr;
  HRESULT result = startWicFrame(factory, GUID_ContainerFormatJpeg, kSide, kSide, GUID_WICPixelFormat24bppBGR, quality,
                                 encoding, step);
  if (SUCCEEDED(result))
    result = encoding.frame->WritePixels(kSide, kSide * 3, static_cast<UINT>(pixels.size()), pixels.data());
  if (SUCCEEDED(result)) result = finishWicFrame(encoding, file, step);
  return result;
}

Probe probe(IWICImagingFactory* factory) {
  std::vector<uint8_t> low, high;
  HRESULT result = encode(factory, 0.1f, low);
  // Skipped after a failure, so that result keeps the first one; high then stays empty, and the
  // comparison means something only when result is a success.
  if (SUCCEEDED(result)) result = encode(factory, 0.9f, high);
  return {result, low != high};
}

}  // namespace

HRESULT jpegQualityHonoured(IWICImagingFactory* factory, bool& honoured) {
  static const Probe told = probe(factory);
  honoured = told.honoured;
  return told.result;
}
