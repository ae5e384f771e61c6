/*
 * Opens an image pac from a file or from a disc image's bytes and reads its rows through the
 * decoder core. Both ways of opening meet in openImage, which applies the turns and fills header_
 * whether the open succeeds or fails. fromDisc_ records where the bytes come from, so that a later
 * failure gives the right reason. Each open closes the image before it, so one object can serve
 * file after file.
 */
#include "CoreImage.h"

#include <algorithm>
#include <vector>

#include "WithReason.h"
#include "pcd/Info.h"
#include "pcd/Layout.h"
#include "pcd/ModuleReasons.h"
#include "pcd/Reasons.h"

namespace {

// The decoder's rows done of a read, as the module's percentages.
void relayPercent(void* context, uint32_t done, uint32_t total) {
  auto* progress = static_cast<ReadProgress*>(context);
  // The product is taken in 64 bits so that it cannot overflow: 512 of 1536 rows give 51200 / 1536
  // = 33. A total of 0 gives 0 instead of a division by zero.
  progress->percentDone(total == 0 ? 0 : static_cast<int32_t>(uint64_t{done} * 100 / total));
}

}  // namespace

std::string CoreImage::unreadable() const {
  if (fromDisc_) return pcd::unreadableReason(pcd::FileKind::File, "its disc image could not be read");
  // A file that ended early leaves no error number.
  return pcd::unreadableReason(file_.kind(), file_.reason("the file ended early"));
}

PacHeader CoreImage::headerOfFailedOpen(pcd::ByteSource& bytes, bool readable) {
  // Nothing can be read, so pacHeaderOf gets no bytes and keeps only the reason.
  if (!readable) return pacHeaderOf({}, unreadable());
  std::vector<uint8_t> start(static_cast<size_t>(std::min<uint64_t>(bytes.size(), pcd::layout::kHeaderBytes)));
  // start goes by reference, so pacHeaderOf sees the bytes that the read in its other argument has
  // filled in.
  return pacHeaderOf(start, bytes.read(0, start.data(), start.size()) ? "" : unreadable());
}

bool CoreImage::open(const std::string& name, uint32_t& width, uint32_t& height, std::string& error) {
  close();
  fromDisc_ = false;
  return openImage(file_, file_.open(name), width, height, error);
}

bool CoreImage::openBytes(pcd::ByteSource& bytes, const std::string&, uint32_t& width, uint32_t& height,
                          std::string& error) {
  close();
  fromDisc_ = true;
  return openImage(bytes, pcd::Error::Ok, width, height, error);
}

bool CoreImage::openImage(pcd::ByteSource& bytes, pcd::Error failure, uint32_t& width, uint32_t& height,
                          std::string& error) {
  // The codes are taken out before anything can fail, so a failed open forgets them too and they
  // cannot reach the next image.
  const std::vector<uint8_t> turns = std::move(turns_);
  turns_.clear();
  const bool readable = failure == pcd::Error::Ok;
  if (readable) failure = image_.open(bytes, settings_.level, settings_.rendering, memory_, settings_.colour);
  // A rotation in the settings wins over the codes from turnThumbnails. On an overview it is
  // repeated for each thumbnail shown, otherwise it turns the image itself.
  if (failure == pcd::Error::Ok && settings_.rotation != pcd::kHeaderRotation) {
    const uint8_t code = static_cast<uint8_t>(settings_.rotation);
    const std::vector<uint8_t> all(image_.thumbnails().shown, code);
    failure = image_.isOverview() ? image_.turnThumbnails(all.data(), all.size()) : image_.turn(code);
  } else if (failure == pcd::Error::Ok && !turns.empty()) {
    failure = image_.turnThumbnails(turns.data(), turns.size());
  }
  if (failure != pcd::Error::Ok) {
    const bool overview = failure == pcd::Error::Truncated && pcd::isOverviewFile(bytes);
    error = withReason(PCD_REASON_OPEN_FAILED,
                       pcd::openFailureReason(failure, bytes.size(), overview, settings_.level, unreadable()));
    // This has to come before close(): it reads the start again from bytes, which is file_ itself
    // when the image was opened by name.
    header_ = headerOfFailedOpen(bytes, readable);
    close();
    return false;
  }
  // A fresh header, so that nothing of the previous file's is left in it.
  header_ = PacHeader{};
  if (image_.isOverview()) {
    header_.isOverview = true;
    header_.thumbnails = image_.thumbnails().listed;
  } else {
    header_.isImagePac = true;
    header_.info = image_.info();
  }
  width = image_.width();
  height = image_.height();
  return true;
}

bool CoreImage::readRows(uint32_t row, uint32_t count, const RowLayout& layout, uint8_t* buffer, uint32_t stride,
                         ReadProgress* progress, std::string& error) {
  const pcd::Rect rect{static_cast<int16_t>(row), 0, static_cast<int16_t>(row + count),
                       static_cast<int16_t>(image_.width() - 1)};
  pcd::Progress relay;
  if (progress) {
    relay.report = relayPercent;
    relay.context = progress;
  }
  const pcd::Error failure = image_.read(rect, {layout.rows, layout.channels, depth_}, buffer, stride, relay);
  if (failure == pcd::Error::Ok) return true;
  error = withReason(PCD_REASON_READ_FAILED, pcd::readFailureReason(failure, unreadable()));
  return false;
}

std::string CoreImage::warning() const { return pcd::imageWarnings(image_); }

void CoreImage::close() {
  // image_ goes first, since it may have been opened on file_'s bytes.
  image_.close();
  file_.close();
}
