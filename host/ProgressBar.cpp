/*
 * Computes how far a file and a batch have come and draws that as one line of text. renderBar
 * gives the space first to the frame, cells and percentage, then to the file counts, and last to
 * the name, which is shortened or dropped when it does not fit. Widths are counted in display
 * columns, not bytes.
 */
#include "ProgressBar.h"

#include <algorithm>
#include <cstdio>

#include "CodePage.h"

namespace {

constexpr size_t kMinCells = 10;
constexpr size_t kMaxCells = 40;
constexpr size_t kMinNameColumns = 8;  // a shortened name below this says too little
const std::string kEllipsis = "...";

size_t columnsOf(wchar_t unit) {
  // The first half falls under the rule below, so a whole pair counts 2.
  if (unit >= 0xDC00 && unit <= 0xDFFF) return 0;  // the second half of a surrogate pair
  return unit >= 0x1100 ? 2 : 1;
}

size_t columnsOf(const std::wstring& text) {
  size_t columns = 0;
  for (const wchar_t unit : text) columns += columnsOf(unit);
  return columns;
}

// The end of text that fits in `columns` columns after the ellipsis.
std::string shortenedFromStart(const std::string& text, size_t columns) {
  const std::wstring wide = toWide(text);
  size_t start = wide.size();
  // The ellipsis is charged first: "holiday.pcd" in 8 columns leaves 5 for the end and gives
  // "...y.pcd".
  size_t used = kEllipsis.size();
  while (start > 0 && used + columnsOf(wide[start - 1]) <= columns) used += columnsOf(wide[--start]);
  // A surrogate pair is kept or dropped whole.
  if (start < wide.size() && wide[start] >= 0xDC00 && wide[start] <= 0xDFFF) ++start;
  std::string tail;
  fromWide(wide.substr(start), CP_ACP, tail);
  return kEllipsis + tail;
}

}  // namespace

double fileFraction(int32_t rowsBefore, int32_t stripRows, int32_t percent, int32_t height) {
  if (height <= 0) return 0;
  // With 16 rows before, a strip of 16 at 50 percent and a height of 64, the result is (16 + 8) /
  // 64 = 0.375.
  const double inStrip = stripRows * std::clamp(percent, 0, 100) / 100.0;
  return std::clamp((rowsBefore + inStrip) / height, 0.0, 1.0);
}

double batchFraction(const BatchProgress& progress) {
  if (progress.total == 0) return 0;
  return std::clamp((progress.done + progress.inFlight) / progress.total, 0.0, 1.0);
}

size_t displayColumns(const std::string& text) { return columnsOf(toWide(text)); }

std::string renderBar(const BatchProgress& progress, const std::string& name, size_t columns) {
  // One column stays free, since filling the last one can make a console wrap the line.
  const size_t width = columns > 0 ? columns - 1 : 0;
  const double fraction = batchFraction(progress);
  char percent[8];
  std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(fraction * 100));
  const size_t percentColumns = 4;
  // "[" cells "] " percent
  const size_t frame = 3 + percentColumns;
  if (width < frame + 1) return width >= percentColumns ? percent : "";
  // For 80 columns, width is 79 and cells is 79 / 3 = 26. For a width of 12 the minimum of 10 is
  // cut to the 5 left beside the frame, so used never exceeds width.
  const size_t cells = std::min(std::clamp(width / 3, kMinCells, kMaxCells), width - frame);
  const auto filled = static_cast<size_t>(fraction * cells);
  std::string line =
      "[" + std::string(filled, '#') + std::string(cells - filled, '-') + "] " + percent;
  size_t used = frame + cells;

  if (progress.total > 1) {
    const std::string counts =
        "  " + std::to_string(progress.done) + "/" + std::to_string(progress.total);
    if (used + counts.size() <= width) {
      line += counts;
      used += counts.size();
    }
  }
  // The test also keeps the unsigned subtraction below from wrapping round.
  if (!name.empty() && used + 2 < width) {
    const size_t room = width - used - 2;
    if (displayColumns(name) <= room)
      line += "  " + name;
    else if (room >= kMinNameColumns)
      line += "  " + shortenedFromStart(name, room);
  }
  return line;
}
