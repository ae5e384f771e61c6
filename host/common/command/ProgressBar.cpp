#include "ProgressBar.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr size_t kMinCells = 10;
constexpr size_t kMaxCells = 40;
constexpr size_t kMinNameColumns = 8;  // a shortened name below this says too little
const std::string kEllipsis = "...";

bool continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The columns of the UTF-8 character that starts at text[at] and ends before end. A byte
// that starts no character (the text is not UTF-8) counts one column.
size_t columnsAt(const std::string& text, size_t at, size_t end) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0xE0 || end - at < 3) return 1;  // below U+0800, or cut short
  const uint32_t point = lead < 0xF0 ? (lead & 0x0F) << 12 | (text[at + 1] & 0x3F) << 6
                                     : 0x10000;  // four bytes: beyond U+FFFF
  return point >= 0x1100 ? 2 : 1;
}

// Where the character after the one starting at `at` starts.
size_t nextCharacter(const std::string& text, size_t at) {
  do ++at;
  while (at < text.size() && continues(text[at]));
  return at;
}

// The end of text that fits in `columns` columns after the ellipsis; a character is kept
// or dropped whole.
std::string shortenedFromStart(const std::string& text, size_t columns) {
  size_t start = text.size();
  size_t used = kEllipsis.size();
  while (start > 0) {
    size_t previous = start - 1;
    while (previous > 0 && continues(text[previous])) --previous;
    const size_t width = columnsAt(text, previous, start);
    if (used + width > columns) break;
    used += width;
    start = previous;
  }
  return kEllipsis + text.substr(start);
}

}  // namespace

double batchFraction(const BatchProgress& progress) {
  if (progress.total == 0) return 0;
  return std::clamp((progress.done + progress.inFlight) / progress.total, 0.0, 1.0);
}

size_t displayColumns(const std::string& text) {
  size_t columns = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t next = nextCharacter(text, at);
    columns += columnsAt(text, at, next);
    at = next;
  }
  return columns;
}

std::string renderBar(const BatchProgress& progress, const std::string& name, size_t columns) {
  const size_t width = columns > 0 ? columns - 1 : 0;
  const double fraction = batchFraction(progress);
  char percent[8];
  std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(fraction * 100));
  const size_t percentColumns = 4;
  // "[" cells "] " percent
  const size_t frame = 3 + percentColumns;
  if (width < frame + 1) return width >= percentColumns ? percent : "";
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
  if (!name.empty() && used + 2 < width) {
    const size_t room = width - used - 2;
    if (displayColumns(name) <= room)
      line += "  " + name;
    else if (room >= kMinNameColumns)
      line += "  " + shortenedFromStart(name, room);
  }
  return line;
}
