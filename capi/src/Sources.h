// The byte sources the C library puts between a file and the decoder core: the files a handle
// opens (a path, memory, the caller's read callback; a disc's picture, DiscPicture.h), a view
// that shows an image pac as stored (its rotation code read as 0), a view that shows one
// thumbnail of a disc's overview as an image pac of Base/16 alone, and a gate that fails every
// read once a read is to stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "PosixFileSource.h"
#include "pcd/ByteSource.h"
#include "pcd/Error.h"
#include "photocd.h"

namespace photocd {

// A file a handle opens: its bytes, and the words for where they come from.
class HandleFile : public pcd::ByteSource {
 public:
  // Why the last read failed.
  virtual std::string unreadable() const = 0;
  // What the file's origin warns of, or "".
  virtual std::string warning() const { return {}; }
};

class PathFile final : public HandleFile {
 public:
  pcd::Error open(const std::string& path) { return file_.open(path); }
  uint64_t size() const override { return file_.size(); }
  bool read(uint64_t offset, void* dst, size_t n) override { return file_.read(offset, dst, n); }
  std::string unreadable() const override;

 private:
  PosixFileSource file_;
};

class MemoryFile final : public HandleFile {
 public:
  MemoryFile(const void* data, size_t size) : memory_(data, size) {}
  uint64_t size() const override { return memory_.size(); }
  bool read(uint64_t offset, void* dst, size_t n) override { return memory_.read(offset, dst, n); }
  std::string unreadable() const override;

 private:
  pcd::MemorySource memory_;
};

class CallbackFile final : public HandleFile {
 public:
  CallbackFile(photocd_read_fn read, uint64_t size, void* context) : read_(read), size_(size), context_(context) {}
  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, void* dst, size_t n) override { return read_(context_, offset, dst, n) == 0; }
  std::string unreadable() const override { return "the read callback failed"; }

 private:
  photocd_read_fn read_;
  uint64_t size_;
  void* context_;
};

// The file with the rotation bits of its attribute byte cleared: the core then presents the
// rows as stored, at no cost of its own.
class StoredOrientation final : public pcd::ByteSource {
 public:
  explicit StoredOrientation(pcd::ByteSource& file) : file_(file) {}
  uint64_t size() const override { return file_.size(); }
  bool read(uint64_t offset, void* dst, size_t n) override;

 private:
  pcd::ByteSource& file_;
};

// Thumbnail `index` of an overview as a file of its own: an IPI sector that names the rotation
// code turn and no level above Base, and the thumbnail's bytes where Base/16 lies, the same
// row pairs.
class ThumbnailView final : public pcd::ByteSource {
 public:
  ThumbnailView(pcd::ByteSource& overview, uint32_t index, uint8_t turn) : overview_(overview), index_(index), turn_(turn) {}
  uint64_t size() const override;
  bool read(uint64_t offset, void* dst, size_t n) override;

 private:
  pcd::ByteSource& overview_;
  uint32_t index_;
  uint8_t turn_;
};

// Passes reads on until stop(); then every read fails, and the core gives up at its next fetch.
class StopGate final : public pcd::ByteSource {
 public:
  void attach(pcd::ByteSource& inner) { inner_ = &inner; }
  uint64_t size() const override { return inner_->size(); }
  bool read(uint64_t offset, void* dst, size_t n) override { return !stopped_ && inner_->read(offset, dst, n); }
  void stop() { stopped_ = true; }
  void reset() { stopped_ = false; }
  bool stopped() const { return stopped_; }

 private:
  pcd::ByteSource* inner_ = nullptr;
  bool stopped_ = false;
};

}  // namespace photocd
