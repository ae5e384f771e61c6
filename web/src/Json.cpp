/*
 * Escapes in one pass over the bytes; an empty text gives just the two quotes.
 */
#include "Json.h"

#include <cstdio>

std::string jsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Unsigned, so that UTF-8 bytes from 0x80 up never compare as below 0x20.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}
