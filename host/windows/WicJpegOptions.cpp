/*
 * Encodes a 16 by 16 picture in memory and inspects the files to learn which options took effect.
 * encode makes one file, writtenSubsampling reads its header, and probe gathers four encodings
 * into one result. jpegOptionsHonoured keeps that result in a static, failure included, and hands
 * out copies.
 */
#include "WicJpegOptions.h"

#include <cstdint>
#include <vector>

#include "MetadataSegments.h"
#include "WicFrame.h"

namespace {

constexpr uint32_t kSide = 16;

struct Probe {
  HRESULT result;
  JpegOptionsHonoured honoured;
};

// The picture as a JPEG file at quality (1 to 100): a pattern with detail in every block,
// so that the quantisation shows.
HRESULT encode(IWICImagingFactory* factory, int quality, Subsampling subsampling, std::vector<uint8_t>& file) {
  std::vector<uint8_t> pixels(kSide * kSide * 3);
  // Runs 0, 37, 74 up to 222, then 259 % 251 = 8, so neighbouring bytes differ strongly.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 % 251);
  WicFrame encoding;
  const char* step = nullptr;
  HRESULT result = startWicFrame(factory, GUID_ContainerFormatJpeg, kSide, kSide, GUID_WICPixelFormat24bppBGR,
                                 jpegWicOptions(quality, subsampling), encoding, step);
  if (SUCCEEDED(result))
    result = encoding.frame->WritePixels(kSide, kSide * 3, static_cast<UINT>(pixels.size()), pixels.data());
  if (SUCCEEDED(result)) result = finishWicFrame(encoding, file, step);
  return result;
}

// The subsampling that the file's frame header states, in words.
std::string writtenSubsampling(const std::vector<uint8_t>& file) {
  uint8_t horizontal = 0, vertical = 0;
  if (!jpegLumaSampling(file, horizontal, vertical)) return "no frame header";
  Subsampling subsampling;
  if (subsamplingOf(horizontal, vertical, subsampling)) return subsamplingName(subsampling);
  return "luma sampled " + std::to_string(horizontal) + " x " + std::to_string(vertical);
}

Probe probe(IWICImagingFactory* factory) {
  Probe told{};
  std::vector<uint8_t> low, high;
  told.result = encode(factory, 10, Subsampling::Full, low);
  // After a failure the remaining encodings are skipped, and the first failure stays in result.
  for (const Subsampling subsampling : {Subsampling::Full, Subsampling::Half, Subsampling::Quarter}) {
    if (SUCCEEDED(told.result)) told.result = encode(factory, 90, subsampling, high);
    if (SUCCEEDED(told.result)) told.honoured.written[static_cast<size_t>(subsampling)] = writtenSubsampling(high);
    // Compared at Full only, where low and high differ in nothing but the quality asked, 10
    // against 90.
    if (subsampling == Subsampling::Full) told.honoured.quality = low != high;
  }
  return told;
}

}  // namespace

HRESULT jpegOptionsHonoured(IWICImagingFactory* factory, JpegOptionsHonoured& honoured) {
  // Initialised once even when threads call together; the factories of later callers are not used.
  static const Probe told = probe(factory);
  honoured = told.honoured;
  return told.result;
}
