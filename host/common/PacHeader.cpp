#include "PacHeader.h"

#include "pcd/byte_source.h"
#include "pcd/layout.h"

std::string readPacHeader(const Platform& platform, const std::string& path, pcd::ImageInfo& info) {
  std::vector<uint8_t> header;
  std::string error;
  if (!platform.readStart(path, pcd::layout::kHeaderBytes, header, error)) return error;
  // A file shorter than the header is read whole, and the core says what it lacks.
  pcd::MemorySource source(header.data(), header.size());
  const pcd::Error failure = pcd::readInfo(source, info);
  return failure == pcd::Error::Ok ? "" : pcd::errorText(failure);
}
