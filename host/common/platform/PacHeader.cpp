/*
 * Tells from a file's first bytes whether it is an image pac, a disc's overview or neither,
 * leaving the parsing to the decoder core's readInfo.
 */
#include "PacHeader.h"

#include "pcd/ByteSource.h"
#include "pcd/Layout.h"

PacHeader pacHeaderOf(const std::vector<uint8_t>& start, const std::string& readError) {
  PacHeader header;
  if (!readError.empty()) {
    header.error = readError;
    return header;
  }
  // A file shorter than the header is read whole, and the core says what it lacks.
  pcd::MemorySource source(start.data(), start.size());
  const pcd::Error failure = pcd::readInfo(source, header.info);
  header.isImagePac = failure == pcd::Error::Ok;
  constexpr size_t count = pcd::layout::kOverviewCount;
  // The size is checked before the count's bytes are read; an overview too short to hold them gets
  // the error text below.
  if (failure == pcd::Error::OverviewFile && start.size() >= count + pcd::layout::kOverviewCountBytes) {
    header.isOverview = true;
    header.thumbnails = pcd::layout::overviewCount(&start[count]);
  } else if (!header.isImagePac) {
    header.error = pcd::errorText(failure);
  }
  return header;
}

PacHeader readPacHeader(const Files& files, const std::string& path) {
  std::vector<uint8_t> start;
  std::string error;
  // The result goes unused because pacHeaderOf tells a failure by the text in error.
  files.readStart(path, pcd::layout::kHeaderBytes, start, error);
  return pacHeaderOf(start, error);
}

bool isPhotoCdFile(const Files& files, const std::string& path) {
  std::vector<uint8_t> start;
  std::string error;
  if (!files.readStart(path, pcd::layout::kHeaderBytes, start, error)) return false;
  pcd::MemorySource source(start.data(), start.size());
  return isPhotoCdFile(source);
}

bool isPhotoCdFile(pcd::ByteSource& file) {
  pcd::PacInfo info;
  // Only NotImagePac means no: a header that fails in some other way still counts.
  return pcd::readInfo(file, info) != pcd::Error::NotImagePac;  // an overview's too
}
