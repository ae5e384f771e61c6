#include "NamedImage.h"

NamedImage::NamedImage(const Files& files) : header_(files) { libraryTurns_.bind(); }

bool NamedImage::open(const std::string& name, uint32_t& width, uint32_t& height, std::string& error) {
  close();
  return openNamed(name, width, height, error);
}

bool NamedImage::openBytes(pcd::ByteSource& bytes, const std::string&, uint32_t& width, uint32_t& height,
                           std::string& error) {
  close();
  if (temp_.write(bytes, error)) return openNamed(temp_.path(), width, height, error);
  // No file to open: neither the header nor the turns of another go on to the next open.
  header_.opened({});
  turns_.clear();
  return false;
}

bool NamedImage::openNamed(const std::string& name, uint32_t& width, uint32_t& height, std::string& error) {
  header_.opened(name);
  libraryTurns_.turnNextOverview(turns_);
  turns_.clear();
  return openFile(name, width, height, error);
}
