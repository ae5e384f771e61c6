/*
 * Opens a picture or overview file and decodes rows from it at the level, orientation and colour
 * asked for. The decoder, image_, reads through gate_, which is attached to the file itself or to
 * a view laid over it for one thumbnail or for the stored orientation. A change such as new
 * thumbnail turns sets stale_, and present() then reopens the decoder before the next read. A
 * progress callback cancels a read by stopping the gate.
 */
#include "Handle.h"

#include "RowLayout.h"

#include <new>

#include "pcd/IccProfile.h"
#include "pcd/ReusedMemory.h"
#include "pcd/Reasons.h"
#include "pcd/ShownText.h"
#include "Status.h"

// Takes its wording from file_ and gate_, so it has to run before close().
int photocd_image::failOpen(pcd::Error error) {
  const bool overview = error == pcd::Error::Truncated && pcd::isOverviewFile(gate_);
  const pcd::Level level = thumbnail >= 0 ? pcd::Level::BaseOver16 : this->level;
  return fail(photocd::statusOf(error), pcd::openFailureReason(error, file_->size(), overview, level, file_->unreadable()));
}

int photocd_image::openFile(std::unique_ptr<photocd::HandleFile> file, pcd::Error opened) {
  close();
  file_ = std::move(file);
  // The highest level first, which tells what the file offers; a lower one asked for is
  // presented by the next use.
  gate_.attach(*file_);
  // A file that failed to open still comes this far, so that failOpen words its error too.
  const pcd::Error error = opened != pcd::Error::Ok ? opened : image_.open(gate_, pcd::Level::SixteenBase, rendering, pcd::pictureMemory(), colour);
  if (error != pcd::Error::Ok) {
    const int status = failOpen(error);
    close();
    return status;
  }
  info_ = image_.info();
  overview_ = image_.isOverview();
  highest_ = image_.level();
  thumbnails_ = image_.thumbnails().shown;
  // What was just opened serves if the highest level is wanted in the header's rotation; the
  // stored orientation is served too when that rotation is 0, as both are then the same.
  stale_ = level < highest_ || rotation != pcd::kHeaderRotation || (!upright && info_.rotation != 0 && !overview_);
  return succeed();
}

int photocd_image::openPath(const char* path) {
  close();
  std::unique_ptr<photocd::PathFile> file(new photocd::PathFile);
  const pcd::Error opened = file->open(path);
  return openFile(std::move(file), opened);
}

// Rebuilt at each call, because reading can find more damaged sectors.
const std::string& photocd_image::warning() {
  warning_.clear();
  if (!file_) return warning_;
  const std::string origin = file_->warning(), reader = pcd::imageWarnings(image_);
  warning_ = pcd::shownText(origin.empty() || reader.empty() ? origin + reader : origin + "; " + reader);
  return warning_;
}

const std::vector<uint8_t>& photocd_image::profile() {
  // Built once for each space and white asked for in turn.
  if (profile_.empty() || profileSpace_ != colour.space || profileWhite_ != colour.white) {
    profile_ = pcd::icc::profileFor(colour.space, colour.white);
    profileSpace_ = colour.space;
    profileWhite_ = colour.white;
  }
  return profile_;
}

const std::vector<ScanFact>& photocd_image::facts() {
  // The list stays empty for an overview or with no file; close() clears the flag, so the next
  // file is read afresh.
  if (!factsRead_ && file_ && !overview_) facts_ = scanFacts(info_);
  factsRead_ = true;
  return facts_;
}

void photocd_image::turnThumbnails(std::vector<uint8_t> turns) {
  turns_ = std::move(turns);
  stale_ = true;
}

std::vector<uint8_t> photocd_image::thumbnailTurns() const {
  // A rotation that is set wins and goes to every thumbnail; otherwise the disc's turns apply, and
  // an empty list leaves the thumbnails as stored.
  if (rotation != pcd::kHeaderRotation) return std::vector<uint8_t>(thumbnails_, static_cast<uint8_t>(rotation));
  return upright ? turns_ : std::vector<uint8_t>();
}

void photocd_image::close() {
  // Taken down from reader to source: the decoder reads through the view, and the view through the
  // file. Level, rotation and colour are left alone and carry over to the next file.
  image_.close();
  view_.reset();
  file_.reset();
  info_ = {};
  facts_.clear();
  factsRead_ = false;
  overview_ = false;
  thumbnails_ = 0;
  turns_.clear();
  thumbnail = -1;
  stale_ = true;
}

int photocd_image::present() {
  if (!file_) return fail(PHOTOCD_ERROR_NOT_OPEN, photocd_status_text(PHOTOCD_ERROR_NOT_OPEN));
  if (!stale_) return PHOTOCD_OK;
  image_.close();
  view_.reset();
  gate_.reset();
  const bool asStored = !upright && !overview_;
  const std::vector<uint8_t> turns = thumbnailTurns();
  const bool turned = overview_ && !turns.empty();
  if (thumbnail >= 0) {
    const auto index = static_cast<uint32_t>(thumbnail);
    // One thumbnail takes its turn in the view, so quarterTurns below stays false for it; an index
    // past the list is not turned.
    const uint8_t turn = turned && index < turns.size() ? turns[index] : 0;
    view_.reset(new (std::nothrow) photocd::ThumbnailView(*file_, index, turn));
  } else if (asStored) {
    view_.reset(new (std::nothrow) photocd::StoredOrientation(*file_));
  }
  if ((thumbnail >= 0 || asStored) && !view_) {
    return fail(PHOTOCD_ERROR_NO_MEMORY, photocd_status_text(PHOTOCD_ERROR_NO_MEMORY));
  }
  gate_.attach(view_ ? *view_ : *file_);
  const pcd::Level asked = thumbnail >= 0 ? pcd::Level::BaseOver16 : level;
  if (const pcd::Error error = image_.open(gate_, asked, rendering, pcd::pictureMemory(), colour); error != pcd::Error::Ok) return failOpen(error);
  const bool quarterTurns = (turned && thumbnail < 0) || (!overview_ && rotation != pcd::kHeaderRotation);
  if (quarterTurns && (overview_ ? image_.turnThumbnails(turns.data(), turns.size()) : image_.turn(presentedRotation())) !=
                          pcd::Error::Ok) {
    // stale_ is still true here, so the next use starts over instead of reading a picture half set
    // up.
    image_.close();
    return fail(PHOTOCD_ERROR_NO_MEMORY, photocd_status_text(PHOTOCD_ERROR_NO_MEMORY));
  }
  stale_ = false;
  return PHOTOCD_OK;
}

void photocd_image::relayProgress(void* context, uint32_t done, uint32_t total) {
  auto* self = static_cast<photocd_image*>(context);
  if (!self->gate_.stopped() && self->progress(self->progressContext, done, total) != 0) self->gate_.stop();
}

size_t photocd_image::rowsSize(uint32_t count, const pcd::PixelLayout& layout, size_t stride) {
  const size_t rowBytes = size_t{image_.width()} * pcd::pixelBytes(layout);
  // Dividing by count, which readRows has checked is not 0, keeps the sum below from overflowing.
  // The last row needs no padding: 2 rows of 2304 bytes at stride 2400 take 2400 + 2304 = 4704.
  if (stride < rowBytes || stride > (SIZE_MAX - rowBytes) / count) {
    fail(PHOTOCD_ERROR_BUFFER, "a row takes " + std::to_string(rowBytes) + " bytes, the stride is " + std::to_string(stride));
    return 0;
  }
  return (count - 1) * stride + rowBytes;
}

// first counts from the top of the picture whatever the layout: with bottom-up rows, 20 rows from
// row 10 of 100 are asked of the core from row 70.
int photocd_image::readRows(uint32_t first, uint32_t count, uint8_t* buffer, const pcd::PixelLayout& layout,
                            size_t stride, size_t available) {
  if (const int status = present(); status != PHOTOCD_OK) return status;
  const uint32_t width = image_.width(), height = image_.height();
  if (count == 0 || first >= height || count > height - first) {
    return fail(PHOTOCD_ERROR_ROWS, "rows " + std::to_string(first) + " to " + std::to_string(uint64_t{first} + count) +
                                        " of a picture of " + std::to_string(height) + " rows");
  }
  const size_t needed = rowsSize(count, layout, stride);
  if (needed == 0) return PHOTOCD_ERROR_BUFFER;
  if (buffer == nullptr) return fail(PHOTOCD_ERROR_BUFFER, "no buffer");
  if (available < needed) {
    return fail(PHOTOCD_ERROR_SMALL_BUFFER, std::to_string(count) + " rows take " + std::to_string(needed) +
                                                " bytes, the buffer holds " + std::to_string(available));
  }
  pcd::Progress relay;
  if (progress) {
    relay.report = relayProgress;
    relay.context = this;
  }
  gate_.reset();
  // The core counts rows in the layout's order, and writes the first it counts first.
  const uint32_t top = layout.rows == pcd::RowOrder::TopDown ? first : height - first - count;
  const pcd::Rect rect{static_cast<int16_t>(top), 0, static_cast<int16_t>(top + count), static_cast<int16_t>(width - 1)};
  const pcd::Error error = image_.read(rect, layout, buffer, stride, relay);
  // Looked at before error, because a read the caller stopped counts as cancelled even if the
  // decoder finished it.
  if (gate_.stopped()) {
    // A failed read stays failed in the core: the next use opens the file anew.
    if (error != pcd::Error::Ok) stale_ = true;
    return fail(PHOTOCD_ERROR_CANCELLED, photocd_status_text(PHOTOCD_ERROR_CANCELLED));
  }
  if (error != pcd::Error::Ok) return fail(photocd::statusOf(error), pcd::readFailureReason(error, file_->unreadable()));
  if (layout.depth == pcd::Depth::Words) photocd::wordsToNative(buffer, stride, count, size_t{width} * pcd::pixelBytes(layout));
  return succeed();
}
