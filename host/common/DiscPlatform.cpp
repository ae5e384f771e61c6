/*
 * Lets pictures inside disc images be read through the same calls as files on disk. A name that
 * DiscImages knows is read from its image; any other goes on to the wrapped platform or reader.
 * DiscPlatform hands out the platform's reader wrapped in a DiscImageSource, which loads a
 * picture's bytes at open and keeps them while the reader uses them. Both classes hold the
 * DiscImages by reference, so it must outlive them.
 */
#include "DiscPlatform.h"

namespace {

// A picture of a disc image, read whole once at its open so that the disc's damage to it is
// known before its first rows: the reader's warnings and the disc's come together.
class DiscImageSource final : public ImageSource {
 public:
  DiscImageSource(std::unique_ptr<ImageSource> reader, const DiscImages& discs)
      : reader_(std::move(reader)), discs_(discs) {}

  bool open(const std::string& name, uint32_t& width, uint32_t& height, std::string& error) override {
    close();
    const DiscImages::Picture* picture = discs_.picture(name);
    if (!picture) return reader_->open(name, width, height, error);
    bytes_ = picture->image->openFile(picture->file);
    if (!bytes_->readRest()) {
      error = "the disc image cannot be read: " + bytes_->error();
      // With bytes_ gone, warning() does not report damage for a picture that never opened.
      bytes_.reset();
      return false;
    }
    return reader_->openBytes(*bytes_, name, width, height, error);
  }
  bool openBytes(pcd::ByteSource& bytes, const std::string& name, uint32_t& width, uint32_t& height,
                 std::string& error) override {
    return reader_->openBytes(bytes, name, width, height, error);
  }
  bool readRows(uint32_t row, uint32_t count, uint8_t* buffer, uint32_t stride, ReadProgress* progress,
                std::string& error) override {
    return reader_->readRows(row, count, buffer, stride, progress, error);
  }
  std::string warning() const override {
    const std::string reader = reader_->warning();
    if (!bytes_ || !bytes_->damage().any()) return reader;
    return damageText(bytes_->damage()) + (reader.empty() ? "" : "; " + reader);
  }
  void close() override {
    // The reader was opened on *bytes_ by reference, so it is closed before the bytes are freed.
    reader_->close();
    bytes_.reset();
  }

 private:
  const std::unique_ptr<ImageSource> reader_;
  const DiscImages& discs_;
  std::unique_ptr<disc::FileSource> bytes_;
};

}  // namespace

bool DiscPlatform::readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                             std::string& error) const {
  const DiscImages::Picture* picture = discs_.picture(path);
  if (!picture) return platform_.readStart(path, bytes, data, error);
  const std::unique_ptr<disc::FileSource> source = picture->image->openFile(picture->file);
  // A picture shorter than the request gives fewer bytes: 4096 asked of a 1000-byte file leaves
  // data at 1000. The cast loses nothing, since the result is at most bytes.
  data.resize(static_cast<size_t>(std::min<uint64_t>(bytes, source->size())));
  if (source->read(0, data.data(), data.size())) return true;
  error = "the disc image cannot be read: " + source->error();
  return false;
}

std::unique_ptr<ImageSource> DiscPlatform::newImageSource(pcd::Depth depth) {
  return std::make_unique<DiscImageSource>(platform_.newImageSource(depth), discs_);
}
