/*
 * Turns the text of a CloneCD sheet into tracks and sessions in two passes. The first splits the
 * lines into sections of key=value pairs and refuses a malformed line; the second reads the track
 * and entry sections, checks their numbers and passes over sections of other names. Track modes
 * are collected apart and applied once all sections are read, so the sections may come in either
 * order. Names and keys are lowered before they are compared, while values keep their case.
 */
#include "CloneCd.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace disc {
namespace {

// Also drops the \r of a CRLF line end. The casts matter: std::isspace is undefined for a negative
// char, which a byte above 0x7F may be.
std::string trimmed(const std::string& text) {
  size_t from = 0, to = text.size();
  while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
  while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) --to;
  return text.substr(from, to - from);
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Decimal, or hexadecimal after 0x; may be negative (a PLBA before the disc's start).
bool parseInteger(const std::string& text, int64_t& value) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  const bool hex = text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0;
  if (hex) i += 2;
  // At most eight digits, so that the largest value, 0xFFFFFFFF, fits in the int64_t with no
  // overflow check. A bare "-" or "0x" is refused.
  if (i >= text.size() || text.size() - i > 8) return false;
  value = 0;
  for (; i < text.size(); ++i) {
    const int c = std::tolower(static_cast<unsigned char>(text[i]));
    const int digit = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    // "0xA2" gives 10, then 10 * 16 + 2 = 162. A bad digit later on returns false with value
    // already changed, so callers must not use it then.
    value = value * (hex ? 16 : 10) + digit;
  }
  if (negative) value = -value;
  return true;
}

// The LBA of 99:59:74, the last address a disc's time gives.
constexpr int64_t kLastLba = (99 * 60 + 59) * 75 + 74 - 150;

struct Section {
  std::string name;  // lower case: "entry 3"
  size_t line = 0;
  std::map<std::string, std::string> keys;  // lower-case keys
};

}  // namespace

bool looksLikeCloneCd(const std::string& start) {
  const size_t bom = start.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // Without a newline, find gives npos and the count stays huge, which substr cuts to the end of
  // the text.
  return lower(trimmed(start.substr(bom, start.find('\n', bom) - bom))) == "[clonecd]";
}

std::string parseCloneCd(const std::string& text, CloneCdSheet& sheet) {
  // Cleared first: a bad line leaves the sheet empty, but a bad section leaves what the sections
  // before it gave.
  sheet = CloneCdSheet{};
  std::vector<Section> sections;
  size_t at = 0, lineNumber = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = trimmed(text.substr(at, end - at));
    at = end + 1;
    ++lineNumber;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      if (line.back() != ']') return where + "a section name without its ]";
      // A lone "[" was refused above, so the line has at least two characters and size() - 2
      // cannot wrap.
      sections.push_back(Section{lower(trimmed(line.substr(1, line.size() - 2))), lineNumber, {}});
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos || sections.empty()) return where + "neither a [section] nor a key=value line";
    // A key repeated within a section keeps its last value; sections of the same name stay
    // separate.
    sections.back().keys[lower(trimmed(line.substr(0, equals)))] = trimmed(line.substr(equals + 1));
  }
  std::map<uint32_t, TrackMode> modes;
  for (const Section& s : sections) {
    const std::string where = "line " + std::to_string(s.line) + ": ";
    int64_t number = 0;
    if (s.name.compare(0, 6, "track ") == 0) {
      int64_t mode = 0;
      const auto m = s.keys.find("mode");
      if (!parseInteger(s.name.substr(6), number) || number < 1 || number > 99 || m == s.keys.end() ||
          !parseInteger(m->second, mode) || mode < 0 || mode > 2)
        return where + "a [TRACK n] section without MODE=0, 1 or 2";
      modes[static_cast<uint32_t>(number)] = mode == 0 ? TrackMode::Audio : mode == 1 ? TrackMode::Mode1 : TrackMode::Mode2;
    } else if (s.name.compare(0, 6, "entry ") == 0) {
      int64_t point = 0, session = 0, lba = 0, control = 0;
      const auto get = [&](const char* key, int64_t& value) {
        const auto k = s.keys.find(key);
        return k != s.keys.end() && parseInteger(k->second, value);
      };
      for (const char* key : {"point", "session", "plba"})
        if (!s.keys.count(key)) return where + "an [Entry] without Point, Session and PLBA";
      if (!get("point", point) || point < 0 || point > 0xFF)
        return where + "an [Entry] whose Point " + s.keys.at("point") + " is not a number from 0 to 0xFF";
      if (!get("session", session) || session < 1 || session > 99)
        return where + "an [Entry] whose Session " + s.keys.at("session") + " is not a number from 1 to 99";
      // A track's start and a lead-out lie on the disc: from -150 (00:00:00) to 99:59:74.
      const bool onDisc = (point >= 1 && point <= 99) || point == 0xA2;
      // kLastLba is 5999 * 75 + 74 - 150 = 449849. For other points the PLBA need only parse, as
      // it is not used.
      if (!get("plba", lba) || (onDisc && (lba < -150 || lba > kLastLba)))
        return where + "an [Entry] whose PLBA " + s.keys.at("plba") + " lies outside a disc (-150 to " +
               std::to_string(kLastLba) + ")";
      // Without a readable Control the data bit is taken as set, making the track Mode 2 unless
      // its [TRACK] says otherwise.
      if (!get("control", control)) control = 4;
      const auto sessionAt = std::find_if(sheet.sessions.begin(), sheet.sessions.end(),
                                          [&](const CloneCdSession& c) { return c.number == session; });
      // An entry of any point adds its session, with -1 until a lead-out is found.
      if (sessionAt == sheet.sessions.end()) sheet.sessions.push_back(CloneCdSession{static_cast<uint32_t>(session), -1});
      if (point >= 1 && point <= 99) {
        // The data bit of the entry's control field, until a [TRACK] says otherwise.
        sheet.tracks.push_back(CloneCdTrack{static_cast<uint32_t>(point), static_cast<uint32_t>(session), lba,
                                            (control & 4) ? TrackMode::Mode2 : TrackMode::Audio});
      } else if (point == 0xA2) {
        // Searched again by number, since the push_back above may have invalidated sessionAt.
        for (CloneCdSession& c : sheet.sessions)
          if (c.number == session) c.leadOutLba = lba;
      }
    }
  }
  if (sheet.tracks.empty()) return "line " + std::to_string(lineNumber) + ": no track entry";
  for (CloneCdTrack& t : sheet.tracks) {
    const auto m = modes.find(t.number);
    if (m != modes.end()) t.mode = m->second;
  }
  std::sort(sheet.tracks.begin(), sheet.tracks.end(),
            [](const CloneCdTrack& a, const CloneCdTrack& b) { return a.startLba < b.startLba; });
  std::sort(sheet.sessions.begin(), sheet.sessions.end(),
            [](const CloneCdSession& a, const CloneCdSession& b) { return a.number < b.number; });
  return {};
}

}  // namespace disc
