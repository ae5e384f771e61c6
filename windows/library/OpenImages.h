#pragma once
// The library's open images, each behind a non-zero 32-bit handle and its own lock.
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "FileSource.h"
#include "PcdLib.h"
#include "pcd/Image.h"

struct OpenImage {
  std::mutex lock;  // serialises every call on this image
  FileSource file;
  pcd::Image image;
  PcdProgressRelay relay = nullptr;
  uint32_t relayValue = 0;
};

class OpenImages {
 public:
  // The image's new handle; never 0 and never one that is in use.
  PcdImageHandle add(std::shared_ptr<OpenImage> image);
  // Null for 0, for a handle never issued and for one already removed.
  std::shared_ptr<OpenImage> find(PcdImageHandle handle) const;
  std::shared_ptr<OpenImage> remove(PcdImageHandle handle);
  size_t count() const;

 private:
  mutable std::mutex lock_;
  std::unordered_map<PcdImageHandle, std::shared_ptr<OpenImage>> images_;
  PcdImageHandle next_ = 1;
};
