/*
 * Decodes the first frame of an image file into packed rows in one of two fixed pixel formats, so
 * a caller can compare bytes whatever layout the file stores. readWithWic enters COM for the
 * calling thread and runs decode inside it; failed turns the HRESULT that stopped either of them
 * into the caller's error text. The picture is filled step by step, so after a failure it can hold
 * a container, frame count or size without matching pixels.
 */
#include "WicReading.h"

#include <wincodec.h>
#include <wrl/client.h>

#include <cstdio>

using Microsoft::WRL::ComPtr;

namespace {

// The result is false so that a caller can set the error and return in one statement.
bool failed(HRESULT result, const char* step, std::string& error) {
  char text[96];
  std::snprintf(text, sizeof text, "%s failed: 0x%08lX", step, static_cast<unsigned long>(result));
  error = text;
  return false;
}

bool decode(const std::string& path, WicPicture& picture, std::string& error, pcd::Depth depth) {
  ComPtr<IWICImagingFactory> factory;
  HRESULT result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_PPV_ARGS(&factory));
  if (FAILED(result)) return failed(result, "CoCreateInstance", error);
  const int length = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
  // The length counts the terminating null, and 0 means the conversion failed; one character is
  // kept then so that name[0] exists.
  std::wstring name(static_cast<size_t>(length > 0 ? length : 1), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &name[0], length);
  ComPtr<IWICBitmapDecoder> decoder;
  result = factory->CreateDecoderFromFilename(name.c_str(), nullptr, GENERIC_READ,
                                              WICDecodeMetadataCacheOnDemand, &decoder);
  if (FAILED(result)) return failed(result, "CreateDecoderFromFilename", error);
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICBitmapSource> converted;
  result = decoder->GetContainerFormat(&picture.container);
  if (SUCCEEDED(result)) result = decoder->GetFrameCount(&picture.frames);
  if (SUCCEEDED(result)) result = decoder->GetFrame(0, &frame);
  if (SUCCEEDED(result)) result = frame->GetSize(&picture.width, &picture.height);
  if (SUCCEEDED(result))
    result = WICConvertBitmapSource(
        depth == pcd::Depth::Bytes ? GUID_WICPixelFormat24bppBGR : GUID_WICPixelFormat48bppRGB, frame.Get(),
        &converted);
  if (FAILED(result)) return failed(result, "decoding", error);
  const UINT stride = picture.width * pcd::pixelBytes(depth);
  picture.pixels.assign(size_t{stride} * picture.height, 0);
  result = converted->CopyPixels(nullptr, stride, static_cast<UINT>(picture.pixels.size()),
                                 picture.pixels.data());
  return SUCCEEDED(result) || failed(result, "CopyPixels", error);
}

}  // namespace

bool readWithWic(const std::string& path, WicPicture& picture, std::string& error, pcd::Depth depth) {
  const HRESULT entered = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  // RPC_E_CHANGED_MODE means the thread already entered COM in the other mode, so decoding can go
  // on.
  if (FAILED(entered) && entered != RPC_E_CHANGED_MODE) return failed(entered, "CoInitializeEx", error);
  // decode is a call of its own so that its ComPtrs release their objects before CoUninitialize.
  const bool done = decode(path, picture, error, depth);
  if (SUCCEEDED(entered)) CoUninitialize();
  return done;
}
