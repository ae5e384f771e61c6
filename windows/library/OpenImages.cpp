/*
 * Keeps a table from handles to shared images under one mutex, held just for the lookup or change.
 * The shared pointer handed out keeps an image alive even when another thread removes its handle
 * meanwhile.
 */
#include "OpenImages.h"

PcdImageHandle OpenImages::add(std::shared_ptr<OpenImage> image) {
  std::lock_guard<std::mutex> guard(lock_);
  // Handles are not reused soon after a close, so a stale one is refused, not misdirected.
  while (next_ == 0 || images_.count(next_)) ++next_;
  // After 4294967295 next_ wraps to 0, which the loop above skips on the next add.
  const PcdImageHandle handle = next_++;
  images_.emplace(handle, std::move(image));
  return handle;
}

std::shared_ptr<OpenImage> OpenImages::find(PcdImageHandle handle) const {
  std::lock_guard<std::mutex> guard(lock_);
  const auto entry = images_.find(handle);
  return entry == images_.end() ? nullptr : entry->second;
}

std::shared_ptr<OpenImage> OpenImages::remove(PcdImageHandle handle) {
  std::lock_guard<std::mutex> guard(lock_);
  const auto entry = images_.find(handle);
  if (entry == images_.end()) return nullptr;
  // Moved out before the erase, so that the image is never destroyed under the table's lock.
  std::shared_ptr<OpenImage> image = std::move(entry->second);
  images_.erase(entry);
  return image;
}

size_t OpenImages::count() const {
  std::lock_guard<std::mutex> guard(lock_);
  return images_.size();
}
