/*
 * Serves rows computed from a formula instead of decoded from a file, so a test can work out the
 * expected samples with the same function. add registers a picture and puts a small file in the
 * shared MemoryFiles; a source then looks its path up at open, keeps a pointer to the picture
 * until close, and fails or warns by that picture's texts. Sources write their counts and turn
 * codes back into the reader, which must outlive them.
 */
#include "FakeReader.h"

namespace {

const FakePicture* pictureOf(const std::map<std::string, FakePicture>& pictures, const std::string& path) {
  const auto found = pictures.find(path);
  return found == pictures.end() ? nullptr : &found->second;
}

}  // namespace

class FakeReader::Source final : public ImageSource {
 public:
  Source(FakeReader& reader, pcd::Depth depth) : reader_(reader), depth_(depth) {}

  void turnThumbnails(std::vector<uint8_t> codes) override { turns_ = std::move(codes); }
  bool open(const std::string& name, uint32_t& width, uint32_t& height, std::string& error) override {
    // Codes count for one open alone: they are recorded under the path, even when the open fails,
    // then dropped, so a later open without new ones leaves the record as it was.
    if (!turns_.empty()) reader_.turnsOpened[name] = turns_;
    turns_.clear();
    picture_ = pictureOf(reader_.pictures_, name);
    header_ = picture_ ? picture_->header : PacHeader{};
    // With no picture each branch gives a text, so an empty reason means that picture_ is set
    // below. Pictures are looked up by their exact spelling, files by MemoryFiles' key.
    const std::string reason = picture_                             ? picture_->openFailure
                               : reader_.files_.isFolder(name)      ? "Cannot open file. (a folder, not a file)"
                               : !reader_.files_.exists(name)       ? "Cannot open file. (no such file)"
                                                                    : "Cannot open file. (not an image pac)";
    if (!reason.empty()) {
      error = reason;
      picture_ = nullptr;
      return false;
    }
    width = picture_->width;
    height = picture_->height;
    return true;
  }
  // A picture's bytes are a file of its name here too.
  bool openBytes(pcd::ByteSource&, const std::string& name, uint32_t& width, uint32_t& height,
                 std::string& error) override {
    return open(name, width, height, error);
  }
  const PacHeader& header() override {
    ++reader_.headersAsked;
    return header_;
  }
  bool readRows(uint32_t row, uint32_t count, const RowLayout& layout, uint8_t* buffer, uint32_t stride,
                ReadProgress* progress, std::string& error) override {
    if (!picture_ || row + count > picture_->height) {
      error = "no such rows";
      return false;
    }
    if (!picture_->readFailure.empty()) {
      error = picture_->readFailure;
      return false;
    }
    if (progress) progress->percentDone(0);
    const size_t bytes = pcd::pixelBytes(depth_) / 3;
    for (uint32_t r = 0; r < count; ++r) {
      // row counts from the first row in the order asked for, sample from the bottom: at height 5
      // read top down, row 0 is sample's row 4.
      const uint32_t fromBottom = layout.rows == pcd::RowOrder::BottomUp ? row + r : picture_->height - 1 - row - r;
      for (uint32_t c = 0; c < picture_->width; ++c) {
        for (uint32_t i = 0; i < 3; ++i) {
          const uint16_t value =
              sample(fromBottom, c, static_cast<int>(pcd::channelAt(layout.channels, i)), depth_);
          uint8_t* at = buffer + size_t{r} * stride + (size_t{c} * 3 + i) * bytes;
          at[0] = static_cast<uint8_t>(value);
          // 16-bit samples are stored low byte first, whatever the host's order.
          if (bytes == 2) at[1] = static_cast<uint8_t>(value >> 8);
        }
      }
    }
    if (progress) progress->percentDone(100);
    return true;
  }
  std::string warning() const override { return picture_ ? picture_->warning : ""; }
  void close() override { picture_ = nullptr; }

 private:
  FakeReader& reader_;
  const pcd::Depth depth_;
  const FakePicture* picture_ = nullptr;
  PacHeader header_;
  std::vector<uint8_t> turns_;
};

void FakeReader::add(const std::string& path, const FakePicture& picture) {
  files_.addFile(path, {'f', 'a', 'k', 'e'});
  pictures_[path] = picture;
}

uint16_t FakeReader::sample(uint32_t row, uint32_t column, int channel, pcd::Depth depth) {
  // Row 4, column 5, channel 2 give 375: at 8 bits 375 & 0xFF is 119, at 16 bits 375 * 251 = 94125
  // wraps to 28589.
  const uint32_t value = row * 40 + column * 7 + static_cast<uint32_t>(channel) * 90;
  return static_cast<uint16_t>(depth == pcd::Depth::Bytes ? value & 0xFF : value * 251 & 0xFFFF);
}

bool FakeReader::load(std::string& error) {
  error = loadFailure;
  return loadFailure.empty();
}

void FakeReader::present(const pcd::Settings& settings) {
  presented = settings;
  ++presentations;
}

std::unique_ptr<ImageSource> FakeReader::newImageSource(pcd::Depth depth) {
  ++sourcesMade;
  return std::make_unique<Source>(*this, depth);
}
