/*
 * Keeps result lines and the progress bar from mixing when several threads report. A line is
 * printed by erasing the bar, writing the line and drawing the bar again, all under one lock. The
 * erase and draw helpers take no lock themselves, so callers must hold it.
 */
#include "Console.h"

#include <windows.h>

#include <cstdio>
#include <numeric>

#include "ProgressBar.h"

namespace {

constexpr size_t kBarCells = 30;
constexpr size_t kLineWidth = 79;

}  // namespace

bool standardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != FALSE;
}

Console::Console(bool showBar, size_t files) : showBar_(showBar), fractions_(files, 0.0) {}

void Console::out(const std::string& line) { print(stdout, line); }

void Console::error(const std::string& line) { print(stderr, line); }

void Console::print(FILE* stream, const std::string& line) {
  std::lock_guard<std::mutex> guard(lock_);
  eraseBar();
  std::fputs((line + "\n").c_str(), stream);
  std::fflush(stream);
  drawBar();
}

void Console::progress(size_t slot, double fraction, const std::string& name) {
  if (!showBar_ || slot >= fractions_.size()) return;
  std::lock_guard<std::mutex> guard(lock_);
  fractions_[slot] = fraction;
  const double total = std::accumulate(fractions_.begin(), fractions_.end(), 0.0);
  // Files weigh the same whatever their size: of 4, one finished and one half done give 1.5 * 100
  // / 4 = 37.
  const int percent = static_cast<int>(total * 100 / fractions_.size());
  name_ = name;
  if (percent == drawnPercent_) return;
  drawnPercent_ = percent;
  drawBar();
}

void Console::endBar() {
  std::lock_guard<std::mutex> guard(lock_);
  eraseBar();
  // Makes the next progress call draw again, even at an unchanged percentage.
  drawnPercent_ = -1;
}

void Console::eraseBar() {
  if (drawnPercent_ < 0) return;
  std::fprintf(stderr, "\r%*s\r", static_cast<int>(kLineWidth), "");
  std::fflush(stderr);  // before a line on standard output takes the bar's place
}

void Console::drawBar() {
  if (drawnPercent_ < 0) return;
  std::string line = renderBar(drawnPercent_ / 100.0, kBarCells, name_);
  // A longer line would outrun the blanks eraseBar writes.
  if (line.size() > kLineWidth) line.resize(kLineWidth);
  std::fprintf(stderr, "\r%s", line.c_str());
  std::fflush(stderr);
}
