/*
 * Reads the first bytes of a file through the platform and lets the core judge them from memory.
 * The three functions differ in what they report: the header or the reason it cannot be read, an
 * overview's image count, or just whether the file is a Photo CD file.
 */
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

bool readOverviewCount(const Platform& platform, const std::string& path, uint32_t& count) {
  std::vector<uint8_t> start;
  std::string error;
  if (!platform.readStart(path, pcd::layout::kOverviewCount + 2, start, error)) return false;
  pcd::MemorySource source(start.data(), start.size());
  // The size is checked first because a short file gives fewer bytes than asked for.
  if (start.size() < pcd::layout::kOverviewCount + 2 || !pcd::isOverviewFile(source)) return false;
  // Big-endian: the bytes 1 and 44 give 300.
  count = uint32_t{start[pcd::layout::kOverviewCount]} << 8 | start[pcd::layout::kOverviewCount + 1];
  return true;
}

bool isPhotoCdFile(const Platform& platform, const std::string& path) {
  std::vector<uint8_t> header;
  std::string error;
  if (!platform.readStart(path, pcd::layout::kHeaderBytes, header, error)) return false;
  pcd::MemorySource source(header.data(), header.size());
  pcd::ImageInfo info;
  // Any other error still counts as a Photo CD file, so a damaged pac is not taken for something
  // else.
  return pcd::isOverviewFile(source) || pcd::readInfo(source, info) != pcd::Error::NotImagePac;
}
