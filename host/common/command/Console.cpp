/*
 * Writes result lines, messages and the bar under one lock, so that texts from several conversion
 * threads do not mix. A text goes out by erasing the bar, writing, then drawing the bar again.
 * Progress calls keep each file's share in whole steps and redraw only when the percentage, the
 * count of files done or the name has changed. A file that finishes or is abandoned gives its
 * share back, but only a finished one counts as done.
 */
#include "Console.h"

#include <algorithm>

#include "pcd/ShownText.h"

Console::Console(const TextStream& out, const TextStream& err, bool showBar, bool showName, size_t files,
                 char nameEnd)
    : showBar_(showBar), showName_(showName), nameEnd_(nameEnd), out_(out), err_(err), steps_(files, 0) {
  batch_.total = files;
}

void Console::out(const std::string& lines) {
  std::string shown;
  // The <= gives an empty text, or one that ends in a line end, a last empty line of its own.
  for (size_t start = 0; start <= lines.size();) {
    const size_t end = std::min(lines.find('\n', start), lines.size());
    shown += pcd::shownText(std::string_view(lines).substr(start, end - start)) + "\n";
    start = end + 1;
  }
  print(out_, shown);
}

// A name ended by a NUL goes to a program (xargs -0), which needs it byte for byte.
void Console::written(const std::string& output) {
  print(out_, (nameEnd_ == '\0' ? output : pcd::shownText(output, std::string::npos)) + nameEnd_);
}

void Console::error(const std::string& line) { print(err_, pcd::shownText(line) + "\n"); }

void Console::print(const TextStream& stream, const std::string& text) {
  std::lock_guard<std::mutex> guard(lock_);
  // Noted before eraseBar, which clears shown_.
  const bool barShown = shown_;
  eraseBar();
  stream.write(text);
  if (barShown) drawBar();
}

void Console::progress(size_t job, double fraction, const std::string& name) {
  if (!showBar_ || job >= steps_.size()) return;
  std::lock_guard<std::mutex> guard(lock_);
  const auto steps = static_cast<uint32_t>(std::clamp(fraction, 0.0, 1.0) * kSteps);
  // The old share comes out before the new one goes in: a file going from 0.5 to 0.75 takes 32768
  // off the sum and adds 49152.
  stepsInFlight_ = stepsInFlight_ - steps_[job] + steps;
  steps_[job] = steps;
  batch_.inFlight = static_cast<double>(stepsInFlight_) / kSteps;
  if (showName_) name_ = pcd::shownText(name);
  update();
}

void Console::finished(size_t job) { settle(job, true); }

void Console::abandoned(size_t job) { settle(job, false); }

void Console::settle(size_t job, bool done) {
  if (!showBar_ || job >= steps_.size()) return;
  std::lock_guard<std::mutex> guard(lock_);
  stepsInFlight_ -= steps_[job];
  steps_[job] = 0;
  batch_.inFlight = static_cast<double>(stepsInFlight_) / kSteps;
  if (done) ++batch_.done;
  update();
}

void Console::ended() {
  std::lock_guard<std::mutex> guard(lock_);
  eraseBar();
}

void Console::update() {
  const int percent = static_cast<int>(batchFraction(batch_) * 100);
  if (shown_ && percent == shownPercent_ && batch_.done == shownDone_ && name_ == shownName_)
    return;
  drawBar();
}

void Console::eraseBar() {
  if (!shown_) return;
  err_.write("\r" + std::string(shownColumns_, ' ') + "\r");
  shown_ = false;
  shownColumns_ = 0;
}

void Console::drawBar() {
  const std::string line = renderBar(batch_, name_, err_.columns());
  const size_t columns = displayColumns(line);
  // Blanks cover the rest of a longer bar drawn before.
  err_.write("\r" + line + std::string(shownColumns_ > columns ? shownColumns_ - columns : 0, ' '));
  shown_ = true;
  shownPercent_ = static_cast<int>(batchFraction(batch_) * 100);
  shownDone_ = batch_.done;
  shownName_ = name_;
  // Keeps the widest bar since the last erase: after 40 columns and then 30, eraseBar still blanks
  // 40.
  shownColumns_ = std::max(shownColumns_, columns);
}
