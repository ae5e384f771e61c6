/*
 * Makes text printable by walking it one unit at a time: a printable ASCII byte, a whole UTF-8
 * sequence or an escape. nextUnit() decides how a unit is shown and moves the position on;
 * shownText() runs it once to measure, then again to copy everything or only the start and the
 * end. Units are added whole and counted as shown, so a cut never splits an escape or a character.
 */
#include "pcd/ShownText.h"

#include <cstdint>
#include <cstdio>

namespace pcd {
namespace {

// The length of the valid UTF-8 sequence at text[at], or 0.
size_t sequenceLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  size_t length = 0;
  uint32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, lowest = 0x10000;
  } else {
    return 0;
  }
  // Checked before any following byte is read: a sequence cut off by the text's end is invalid.
  if (text.size() - at < length) return 0;
  // The mask keeps the lead byte's share of the code: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes.
  uint32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // E0 80 80 decodes to 0, below the 0x800 that three bytes start at, so such an overlong form is
  // refused.
  return code < lowest || code > 0x10FFFF || surrogate ? 0 : length;
}

uint32_t codeOf(std::string_view sequence) {
  uint32_t code = static_cast<uint8_t>(sequence[0]) & (0x7F >> sequence.size());
  for (size_t i = 1; i < sequence.size(); ++i) code = code << 6 | (static_cast<uint8_t>(sequence[i]) & 0x3F);
  return code;
}

bool reorders(uint32_t code) { return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069); }

// The text's next unit from at on, as shown; at moves past it.
std::string nextUnit(std::string_view text, size_t& at) {
  const auto byte = static_cast<uint8_t>(text[at]);
  char escaped[8];
  if (byte >= 0x20 && byte < 0x7F) return std::string(1, text[at++]);
  const size_t length = byte < 0x80 ? 0 : sequenceLength(text, at);
  if (length == 0) {
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    ++at;
    return escaped;
  }
  const std::string_view sequence = text.substr(at, length);
  at += length;
  const uint32_t code = codeOf(sequence);
  // C2 9B is valid UTF-8 but decodes to a control, shown as \x9B just like a lone 9B byte.
  if (code >= 0x80 && code <= 0x9F) {
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(code));
    return escaped;
  }
  if (reorders(code)) {
    std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(code));
    return escaped;
  }
  return std::string(sequence);
}

}  // namespace

std::string shownText(std::string_view text, size_t maxBytes) {
  size_t total = 0;
  for (size_t at = 0; at < text.size();) total += nextUnit(text, at).size();
  std::string shown;
  if (total <= maxBytes) {
    shown.reserve(total);
    for (size_t at = 0; at < text.size();) shown += nextUnit(text, at);
    return shown;
  }
  // The gap's words take room too (at most 48 bytes); what is left goes to the start and the end.
  constexpr size_t kGapBytes = 48;
  // With maxBytes 64, 16 are left: 8 for the start and 8 for the end.
  const size_t room = maxBytes > kGapBytes ? maxBytes - kGapBytes : 0;
  const size_t head = room / 2, tail = room - head;
  std::string end;
  size_t at = 0, passed = 0;
  while (at < text.size()) {
    const size_t from = at;
    const std::string unit = nextUnit(text, at);
    if (shown.size() + unit.size() > head) {
      // The unit that did not fit goes back, so that the end can still take it.
      at = from;
      break;
    }
    shown += unit;
    passed += unit.size();
  }
  while (at < text.size()) {
    const std::string unit = nextUnit(text, at);
    passed += unit.size();
    // The left side is what remains from this unit on; once that fits in tail, every later unit
    // does too, so end is an unbroken run to the text's last byte.
    if (total - passed + unit.size() <= tail) end += unit;
  }
  shown += " ... (" + std::to_string(total - shown.size() - end.size()) + " bytes left out) ... " + end;
  return shown;
}

}  // namespace pcd
