/*
 * Encodes one 48-bit pixel as PNG, decodes it from the same memory stream and compares the bytes.
 * Unchanged bytes mean that the encoder takes little-endian words; bytes swapped in pairs mean
 * that it takes big-endian ones. pngWordOrder runs the probe on its first call and keeps the
 * answer, or the failure, in a static.
 */
#include "WicWordOrder.h"

#include <wrl/client.h>

#include <algorithm>
#include <cstdint>

#include "WicFrame.h"

namespace {

struct WordOrder {
  HRESULT result;
  bool bigEndian;
};

WordOrder probe(IWICImagingFactory* factory) {
  // Three words of six distinct bytes, so that either order shows.
  uint8_t written[6] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  WicFrame encoding;
  const char* step = nullptr;
  HRESULT result = startWicFrame(factory, GUID_ContainerFormatPng, 1, 1, GUID_WICPixelFormat48bppRGB, {},
                                 encoding, step);
  if (SUCCEEDED(result)) result = encoding.frame->WritePixels(1, sizeof written, sizeof written, written);
  if (SUCCEEDED(result)) result = encoding.frame->Commit();
  if (SUCCEEDED(result)) result = encoding.encoder->Commit();
  // Encoding moved the stream's position, and the decoder has to begin at the file's first byte.
  if (SUCCEEDED(result)) result = encoding.memory->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
  Microsoft::WRL::ComPtr<IWICBitmapDecoder> decoder;
  Microsoft::WRL::ComPtr<IWICBitmapFrameDecode> frame;
  if (SUCCEEDED(result))
    result = factory->CreateDecoderFromStream(encoding.memory.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.GetAddressOf());
  if (SUCCEEDED(result)) result = decoder->GetFrame(0, frame.GetAddressOf());
  WICPixelFormatGUID pixels{};
  if (SUCCEEDED(result)) result = frame->GetPixelFormat(&pixels);
  // In another pixel format the six bytes could not be compared, nor be sure to fit read.
  if (SUCCEEDED(result) && pixels != GUID_WICPixelFormat48bppRGB) result = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
  uint8_t read[6] = {};
  if (SUCCEEDED(result)) result = frame->CopyPixels(nullptr, sizeof read, sizeof read, read);
  if (FAILED(result)) return {result, false};
  if (std::equal(read, read + 6, written)) return {S_OK, false};
  // An encoder that copies 01 02 as they are has stored the big-endian word 0x0102, which decodes
  // to the little-endian bytes 02 01.
  const uint8_t swapped[6] = {0x02, 0x01, 0x04, 0x03, 0x06, 0x05};
  if (std::equal(read, read + 6, swapped)) return {S_OK, true};
  return {E_UNEXPECTED, false};
}

}  // namespace

HRESULT pngWordOrder(IWICImagingFactory* factory, bool& bigEndian) {
  static const WordOrder order = probe(factory);
  bigEndian = order.bigEndian;
  return order.result;
}
