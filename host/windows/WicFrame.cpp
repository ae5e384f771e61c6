/*
 * Takes a WIC encoder from an empty memory stream to the bytes of a finished file. startWicFrame
 * fills a WicFrame, the caller writes the rows to its frame, and finishWicFrame commits and copies
 * the bytes out. Both set step ahead of the calls it describes, so that on a failure it names the
 * stage reached.
 */
#include "WicFrame.h"

#include "ExifBlock.h"

namespace {

// Only one of value and real is used: VT_R4 takes real, and otherwise value goes in as a byte, as
// VT_UI1 needs.
HRESULT writeOption(IPropertyBag2* options, const wchar_t* name, VARTYPE type, int value, float real) {
  PROPBAG2 option{};
  option.pstrName = const_cast<LPOLESTR>(name);
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = type;
  if (type == VT_R4) {
    variant.fltVal = real;
  } else {
    variant.bVal = static_cast<BYTE>(value);
  }
  return options->Write(1, &option, &variant);
}

}  // namespace

WicOptions jpegWicOptions(int quality, Subsampling subsampling) {
  WicOptions options;
  // The component counts from 0 to 1: 85 becomes 0.85.
  options.quality = static_cast<float>(quality) / 100;
  options.subsampling = subsampling == Subsampling::Full   ? WICJpegYCrCbSubsampling444
                        : subsampling == Subsampling::Half ? WICJpegYCrCbSubsampling422
                                                           : WICJpegYCrCbSubsampling420;
  return options;
}

HRESULT startWicFrame(IWICImagingFactory* factory, const GUID& container, uint32_t width, uint32_t height,
                      const WICPixelFormatGUID& pixels, const WicOptions& wanted, WicFrame& started,
                      const char*& step) {
  step = "get memory";
  // TRUE makes the stream free its memory block when it is released.
  HRESULT result = CreateStreamOnHGlobal(nullptr, TRUE, started.memory.ReleaseAndGetAddressOf());
  if (FAILED(result)) return result;
  step = "start";
  result = factory->CreateEncoder(container, nullptr, started.encoder.ReleaseAndGetAddressOf());
  if (SUCCEEDED(result)) result = started.encoder->Initialize(started.memory.Get(), WICBitmapEncoderNoCache);
  Microsoft::WRL::ComPtr<IPropertyBag2> options;
  if (SUCCEEDED(result))
    result = started.encoder->CreateNewFrame(started.frame.ReleaseAndGetAddressOf(), options.GetAddressOf());
  // The options must be in the bag before the frame's Initialize takes it. Default WicOptions hold
  // negatives, so nothing is written for them.
  if (SUCCEEDED(result) && wanted.quality >= 0) result = writeOption(options.Get(), L"ImageQuality", VT_R4, 0, wanted.quality);
  if (SUCCEEDED(result) && wanted.subsampling >= 0)
    writeOption(options.Get(), L"JpegYCrCbSubsampling", VT_UI1, wanted.subsampling, 0);
  if (SUCCEEDED(result)) result = started.frame->Initialize(options.Get());
  if (SUCCEEDED(result)) result = started.frame->SetSize(width, height);
  // A JPEG's JFIF density says what its EXIF resolution says.
  if (SUCCEEDED(result) && container == GUID_ContainerFormatJpeg)
    result = started.frame->SetResolution(exif::kPixelsPerInch, exif::kPixelsPerInch);
  if (FAILED(result)) return result;
  // An encoder that cannot take the format names another one here.
  step = "take its pixels";
  // SetPixelFormat overwrites its argument with the format it settled on, hence the copy and the
  // comparison: success alone does not mean that the caller's pixels fit.
  WICPixelFormatGUID taken = pixels;
  result = started.frame->SetPixelFormat(&taken);
  if (SUCCEEDED(result) && taken != pixels) result = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
  return result;
}

HRESULT finishWicFrame(WicFrame& started, std::vector<uint8_t>& file, const char*& step) {
  step = "finish the file";
  HRESULT result = started.frame->Commit();
  // WIC wants the frame committed before its encoder.
  if (SUCCEEDED(result)) result = started.encoder->Commit();
  if (FAILED(result)) return result;
  step = "hand over the file";
  STATSTG written{};
  HGLOBAL block = nullptr;
  // The block can be larger than the file, so the length comes from the stream.
  result = started.memory->Stat(&written, STATFLAG_NONAME);
  if (SUCCEEDED(result)) result = GetHGlobalFromStream(started.memory.Get(), &block);
  if (FAILED(result)) return result;
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  if (!bytes) return HRESULT_FROM_WIN32(GetLastError());
  // Copied while locked, because the block still belongs to the stream.
  file.assign(bytes, bytes + static_cast<size_t>(written.cbSize.QuadPart));
  GlobalUnlock(block);
  return S_OK;
}
