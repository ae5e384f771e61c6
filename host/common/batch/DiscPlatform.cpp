#include "DiscPlatform.h"

namespace {

// An image pac of 16Base takes about 6 MB, an overview of a full disc less; a directory
// record that gives more is damaged.
constexpr uint64_t kMaxPictureBytes = 64u << 20;

// A picture of a disc image, read whole at its open into memory that the thread keeps for
// its next picture: each sector is checked once, and the disc's damage to the picture is
// known before its first rows, so that the reader's warnings and the disc's come together.
class DiscImageSource final : public ImageSource {
 public:
  DiscImageSource(std::unique_ptr<ImageSource> reader, const DiscImages& discs)
      : reader_(std::move(reader)), discs_(discs) {}

  void turnThumbnails(std::vector<uint8_t> codes) override { reader_->turnThumbnails(std::move(codes)); }
  bool open(const std::string& name, uint32_t& width, uint32_t& height, std::string& error) override {
    close();
    readerOpened_ = true;
    const DiscImages::Picture* picture = discs_.picture(name);
    if (!picture) return reader_->open(name, width, height, error);
    const std::unique_ptr<disc::FileSource> file = picture->image->openFile(picture->file);
    readerOpened_ = false;
    if (file->size() > kMaxPictureBytes) {
      error = "the disc's directory gives it " + std::to_string(file->size()) + " bytes, more than any image pac has";
      return false;
    }
    bytes_.resize(static_cast<size_t>(file->size()));
    if (!file->read(0, bytes_.data(), bytes_.size())) {
      error = "the disc image cannot be read: " + file->error();
      return false;
    }
    damage_ = file->damage();
    source_ = std::make_unique<pcd::MemorySource>(bytes_.data(), bytes_.size());
    readerOpened_ = true;
    if (reader_->openBytes(*source_, name, width, height, error)) return true;
    // A picture whose sectors are lost fails for them: the reason says so first.
    if (damage_.any()) error = disc::damageText(damage_) + "; " + error;
    return false;
  }
  bool openBytes(pcd::ByteSource& bytes, const std::string& name, uint32_t& width, uint32_t& height,
                 std::string& error) override {
    close();
    readerOpened_ = true;
    return reader_->openBytes(bytes, name, width, height, error);
  }
  // None for a picture whose bytes the image could not give.
  const PacHeader& header() override { return readerOpened_ ? reader_->header() : none_; }
  bool readRows(uint32_t row, uint32_t count, const RowLayout& layout, uint8_t* buffer, uint32_t stride,
                ReadProgress* progress, std::string& error) override {
    return reader_->readRows(row, count, layout, buffer, stride, progress, error);
  }
  // Sectors mended whole are a note; only sectors that stay lost or uncertain (Form 2's,
  // which have no parity) are a warning.
  std::string warning() const override {
    const std::string reader = reader_->warning();
    if (!source_ || !damaged()) return reader;
    return disc::damageText(damage_) + (reader.empty() ? "" : "; " + reader);
  }
  bool sectors(uint32_t& checked, uint32_t& mended, uint32_t& lost) const override {
    if (!source_) return false;
    checked = static_cast<uint32_t>((bytes_.size() + 2047) / 2048);
    mended = damage_.mended;
    lost = damage_.lost;
    return true;
  }
  std::string note() const override {
    if (!source_ || damage_.mended == 0 || damaged()) return {};
    return std::to_string(damage_.mended) + " of the disc image's sectors mended from their parity: the picture is whole";
  }
  void close() override {
    reader_->close();
    source_.reset();
    damage_ = {};
  }

 private:
  bool damaged() const { return damage_.lost != 0 || damage_.form2 != 0; }

  const std::unique_ptr<ImageSource> reader_;
  const DiscImages& discs_;
  std::vector<uint8_t> bytes_;  // the picture's, kept for the next one's
  std::unique_ptr<pcd::MemorySource> source_;
  disc::Damage damage_;
  bool readerOpened_ = false;  // the reader was given the last file to open
  const PacHeader none_;
};

}  // namespace

bool DiscPlatform::PictureFiles::readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                                           std::string& error) const {
  const DiscImages::Picture* picture = discs_.picture(path);
  if (!picture) return files_.readStart(path, bytes, data, error);
  const std::unique_ptr<disc::FileSource> source = picture->image->openFile(picture->file);
  data.resize(static_cast<size_t>(std::min<uint64_t>(bytes, source->size())));
  if (source->read(0, data.data(), data.size())) return true;
  error = "the disc image cannot be read: " + source->error();
  return false;
}

std::unique_ptr<ImageSource> DiscPlatform::PictureReader::newImageSource(pcd::Depth depth) {
  return std::make_unique<DiscImageSource>(reader_.newImageSource(depth), discs_);
}
