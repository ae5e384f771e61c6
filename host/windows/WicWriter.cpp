#include "WicWriter.h"

#include <cstdio>

#include "MetadataSegments.h"
#include "Win32Error.h"

namespace {

thread_local ImagingThread* currentThread = nullptr;

std::string resultText(HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  return win32ErrorText(static_cast<DWORD>(result)) + " (" + code + ")";
}

}  // namespace

ImagingThread::ImagingThread() : outer_(currentThread) { currentThread = this; }

ImagingThread::~ImagingThread() {
  factory_.Reset();
  if (entered_) CoUninitialize();
  currentThread = outer_;
}

ImagingThread* ImagingThread::current() { return currentThread; }

IWICImagingFactory* ImagingThread::factory(std::string& error) {
  if (factory_) return factory_.Get();
  if (!entered_) {
    const HRESULT entered = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // A thread already in a single-threaded apartment can use the component there.
    if (FAILED(entered) && entered != RPC_E_CHANGED_MODE) {
      error = "cannot start COM for the imaging component: " + resultText(entered);
      return nullptr;
    }
    entered_ = SUCCEEDED(entered);
  }
  const HRESULT created = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                           IID_PPV_ARGS(factory_.ReleaseAndGetAddressOf()));
  if (FAILED(created)) {
    error = "the imaging component is missing: " + resultText(created);
    return nullptr;
  }
  return factory_.Get();
}

WicWriter::WicWriter(OutputFile& output, OutputFormat format, uint32_t width, uint32_t height,
                     uint32_t rowStride, uint32_t rowsPerRead, const ScanMetadata& scan, int quality)
    : output_(output),
      format_(format),
      scan_(scan),
      quality_(quality),
      width_(width),
      height_(height),
      rowStride_(rowStride),
      strip_(size_t{rowsPerRead} * rowStride) {}

bool WicWriter::failed(HRESULT result, const char* step, std::string& error) const {
  error = std::string("the ") + nameOf(format_) + " encoder failed to " + step + ": " + resultText(result);
  return false;
}

bool WicWriter::start(std::string& error) {
  if (!ImagingThread::current()) ownThread_.emplace();
  IWICImagingFactory* factory = ImagingThread::current()->factory(error);
  if (!factory) return false;
  HRESULT result = CreateStreamOnHGlobal(nullptr, TRUE, memory_.ReleaseAndGetAddressOf());
  if (FAILED(result)) return failed(result, "get memory", error);
  result = factory->CreateEncoder(format_ == OutputFormat::Jpeg ? GUID_ContainerFormatJpeg : GUID_ContainerFormatPng, nullptr, encoder_.ReleaseAndGetAddressOf());
  if (SUCCEEDED(result)) result = encoder_->Initialize(memory_.Get(), WICBitmapEncoderNoCache);
  Microsoft::WRL::ComPtr<IPropertyBag2> options;
  if (SUCCEEDED(result)) result = encoder_->CreateNewFrame(frame_.ReleaseAndGetAddressOf(), options.GetAddressOf());
  if (SUCCEEDED(result) && format_ == OutputFormat::Jpeg) {
    PROPBAG2 name{};
    name.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R4;
    value.fltVal = static_cast<float>(quality_) / 100;
    result = options->Write(1, &name, &value);
  }
  if (SUCCEEDED(result)) result = frame_->Initialize(options.Get());
  if (SUCCEEDED(result)) result = frame_->SetSize(width_, height_);
  if (FAILED(result)) return failed(result, "start", error);
  // The module's byte order; an encoder that cannot keep it names another format here.
  WICPixelFormatGUID pixels = GUID_WICPixelFormat24bppBGR;
  result = frame_->SetPixelFormat(&pixels);
  if (FAILED(result)) return failed(result, "take 24-bit pixels", error);
  if (pixels != GUID_WICPixelFormat24bppBGR) return failed(E_NOTIMPL, "take 24-bit pixels", error);
  return true;
}

bool WicWriter::take(uint32_t count, std::string& error) {
  // The strip's rows are bottom-up: its last row is the highest in the picture.
  for (uint32_t i = count; i-- > 0;) {
    const HRESULT result = frame_->WritePixels(1, rowStride_, rowStride_, strip_.data() + size_t{i} * rowStride_);
    if (FAILED(result)) return failed(result, "encode the rows", error);
  }
  return true;
}

bool WicWriter::finish(std::string& error) {
  HRESULT result = frame_->Commit();
  if (SUCCEEDED(result)) result = encoder_->Commit();
  if (FAILED(result)) return failed(result, "finish the file", error);
  STATSTG written{};
  HGLOBAL block = nullptr;
  result = memory_->Stat(&written, STATFLAG_NONAME);
  if (SUCCEEDED(result)) result = GetHGlobalFromStream(memory_.Get(), &block);
  if (FAILED(result)) return failed(result, "hand over the file", error);
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  if (!bytes) return failed(HRESULT_FROM_WIN32(GetLastError()), "hand over the file", error);
  std::vector<uint8_t> file(bytes, bytes + static_cast<size_t>(written.cbSize.QuadPart));
  GlobalUnlock(block);
  const bool placed = format_ == OutputFormat::Jpeg ? insertJpegExif(file, jpegExifData(scan_))
                                                    : insertPngChunks(file, pngMetadataChunks(scan_));
  if (!placed) return failed(E_UNEXPECTED, "take the metadata", error);
  output_.expectBytes(file.size());
  return output_.write(file.data(), file.size(), error);
}
