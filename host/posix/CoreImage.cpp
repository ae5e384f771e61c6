#include "CoreImage.h"

#include "SystemError.h"
#include "WithReason.h"
#include "pcd/failure_text.h"
#include "pcd/module_texts.h"

namespace {

// The decoder's rows done of a read, as the module's percentages.
void relayPercent(void* context, uint32_t done, uint32_t total) {
  auto* progress = static_cast<ReadProgress*>(context);
  progress->percentDone(total == 0 ? 0 : static_cast<int32_t>(uint64_t{done} * 100 / total));
}

}  // namespace

std::string CoreImage::unreadable() const {
  // A file that ended early leaves no error number.
  const int code = file_.systemError();
  return pcd::unreadableText(file_.isFolder(), code ? systemErrorText(code) : "the file ended early");
}

bool CoreImage::open(const std::string& name, uint32_t& width, uint32_t& height, std::string& error) {
  close();
  if (!settings_.badHighlights.empty()) {
    error = withReason(PCD_TEXT_OPEN_FAILED, pcd::badHighlightsText(settings_.badHighlights));
    return false;
  }
  const pcd::Level level = settings_.settings.level;
  pcd::Error failure = file_.open(name);
  if (failure == pcd::Error::Ok) failure = image_.open(file_, level, settings_.settings.rendering, memory_);
  if (failure != pcd::Error::Ok) {
    error = withReason(PCD_TEXT_OPEN_FAILED, pcd::openFailureText(failure, file_, level, unreadable()));
    close();
    return false;
  }
  width = image_.width();
  height = image_.height();
  return true;
}

bool CoreImage::readRows(uint32_t row, uint32_t count, uint8_t* buffer, uint32_t stride,
                         ReadProgress* progress, std::string& error) {
  const pcd::Rect rect{static_cast<int16_t>(row), 0, static_cast<int16_t>(row + count),
                       static_cast<int16_t>(image_.width() - 1)};
  pcd::Progress relay;
  if (progress) {
    relay.report = relayPercent;
    relay.context = progress;
  }
  const pcd::Error failure = image_.read(rect, buffer, stride, relay);
  if (failure == pcd::Error::Ok) return true;
  error = withReason(PCD_TEXT_READ_FAILED, pcd::readFailureText(failure, unreadable()));
  return false;
}

// The library's warnings after a read, in the same order: its later one stands.
std::string CoreImage::warning() const {
  const pcd::Image::Thumbnails thumbnails = image_.thumbnails();
  if (thumbnails.shown < thumbnails.listed) return pcd::thumbnailsMissingText(thumbnails.listed, thumbnails.shown);
  const uint32_t rows = image_.damagedRows();
  return rows ? pcd::damagedRowsText(image_.level(), rows) : "";
}

void CoreImage::close() {
  image_.close();
  file_.close();
}
