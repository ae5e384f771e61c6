/*
 * Encodes rows into memory through WIC and sends the finished file to the output. The order is
 * start, then room and take for each strip, then finish: start gets a factory and opens the frame,
 * the caller fills the buffer from room before take encodes it, and finish adds the metadata and
 * writes. ImagingThread objects form a stack per thread through currentThread and outer_, and a
 * writer uses the innermost one.
 */
#include "WicWriter.h"

#include <cstdio>
#include <utility>

#include "MetadataSegments.h"
#include "WicWordOrder.h"
#include "Win32Error.h"

namespace {

thread_local ImagingThread* currentThread = nullptr;

// The text for E_FAIL, for example, ends in (0x80004005).
std::string resultText(HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  return win32ErrorText(static_cast<DWORD>(result)) + " (" + code + ")";
}

}  // namespace

ImagingThread::ImagingThread() : outer_(currentThread) { currentThread = this; }

ImagingThread::~ImagingThread() {
  // The factory must go before the apartment is left, and only a successful entry is matched by
  // CoUninitialize.
  factory_.Reset();
  if (entered_) CoUninitialize();
  // Holds only if the objects of a thread are destroyed on that thread, in the reverse order of
  // their making.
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
    // S_FALSE, for a thread already in the multithreaded apartment, is a success too and needs its
    // CoUninitialize; RPC_E_CHANGED_MODE must not get one.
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

// Allocates the one strip that room hands out, rowsPerRead rows of rowStride bytes, so the count
// given to take must not exceed rowsPerRead.
WicWriter::WicWriter(OutputFile& output, OutputFormat format, uint32_t width, uint32_t height,
                     uint32_t rowStride, uint32_t rowsPerRead, pcd::Depth depth, const ScanMetadata& scan,
                     int quality, Subsampling subsampling)
    : output_(output),
      format_(format),
      depth_(depth),
      scan_(scan),
      quality_(quality),
      subsampling_(subsampling),
      width_(width),
      height_(height),
      rowStride_(rowStride),
      strip_(size_t{rowsPerRead} * rowStride) {}

bool WicWriter::failed(HRESULT result, const char* step, std::string& error) const {
  error = std::string("the ") + nameOf(format_) + " encoder failed to " + step + ": " + resultText(result);
  return false;
}

bool WicWriter::start(std::string& error) {
  // emplace makes the new object the thread's current one, so the next line finds one either way.
  if (!ImagingThread::current()) ownThread_.emplace();
  IWICImagingFactory* factory = ImagingThread::current()->factory(error);
  if (!factory) return false;
  const bool words = depth_ == pcd::Depth::Words;
  if (words) {
    const HRESULT result = pngWordOrder(factory, bigEndianWords_);
    if (FAILED(result)) return failed(result, "tell how it takes 16-bit samples", error);
  }
  // 24-bit pixels as B, G, R, which both encoders take; 16-bit ones as R, G, B, the only
  // order there is.
  const char* step = nullptr;
  const HRESULT result =
      startWicFrame(factory, format_ == OutputFormat::Jpeg ? GUID_ContainerFormatJpeg : GUID_ContainerFormatPng, width_,
                    height_, words ? GUID_WICPixelFormat48bppRGB : GUID_WICPixelFormat24bppBGR,
                    format_ == OutputFormat::Jpeg ? jpegWicOptions(quality_, subsampling_) : WicOptions{}, encoding_, step);
  return SUCCEEDED(result) || failed(result, step, error);
}

bool WicWriter::take(uint32_t count, std::string& error) {
  // The reader's words are little-endian; an encoder that takes them big-endian gets each
  // word's bytes swapped.
  if (depth_ == pcd::Depth::Words && bigEndianWords_) {
    // Padding up to rowStride_ is left alone. The swap is done in the strip itself, so the rows
    // must be filled afresh before the next take.
    const size_t rowBytes = size_t{width_} * pcd::pixelBytes(depth_);
    for (uint32_t i = 0; i < count; ++i) {
      uint8_t* row = strip_.data() + size_t{i} * rowStride_;
      for (size_t b = 0; b < rowBytes; b += 2) std::swap(row[b], row[b + 1]);
    }
  }
  const HRESULT result =
      encoding_.frame->WritePixels(count, rowStride_, static_cast<UINT>(size_t{count} * rowStride_), strip_.data());
  return SUCCEEDED(result) || failed(result, "encode the rows", error);
}

bool WicWriter::finish(std::string& error) {
  std::vector<uint8_t> file;
  const char* step = nullptr;
  if (const HRESULT result = finishWicFrame(encoding_, file, step); FAILED(result)) return failed(result, step, error);
  const bool placed = format_ == OutputFormat::Jpeg ? insertJpegSegments(file, jpegMetadataSegments(scan_))
                                                    : insertPngChunks(file, pngMetadataChunks(scan_));
  if (!placed) return failed(E_UNEXPECTED, "take the metadata", error);
  // Told after the metadata went in, so that it matches the size written.
  output_.expectBytes(file.size());
  return output_.write(file.data(), file.size(), error);
}
