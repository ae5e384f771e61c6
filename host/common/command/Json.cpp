/*
 * Turns arbitrary bytes into one quoted JSON string by walking the text a UTF-8 sequence at a
 * time: utf8Length judges how many bytes belong together, and jsonString copies, escapes or
 * replaces them by that answer.
 */
#include "Json.h"

#include <cstdio>

namespace {

// The length of the UTF-8 sequence at text[at], or 0 when it is none.
size_t utf8Length(const std::string& text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  // Keeps the lead byte's payload bits: for two bytes 0x7F >> 2 is 0x1F, so C3 A9 gives 3, then 3
  // << 6 | 0x29 = 0xE9.
  uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) >> 6) != 2) return 0;
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  // Overlong forms, surrogates and codes past U+10FFFF are no UTF-8.
  static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string jsonString(const std::string& text) {
  std::string json = "\"";
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    const size_t length = utf8Length(text, at);
    if (length == 0) {
      // Only one byte is skipped for each U+FFFD, so a valid sequence right after a broken one is
      // still read.
      json += "\xEF\xBF\xBD";
      ++at;
      continue;
    }
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      json += escape;
    } else {
      json.append(text, at, length);
    }
    at += length;
  }
  return json + "\"";
}
