/*
 * Turns the text of a CUE sheet into its files and their tracks, one line at a time. The first
 * word of a line, in upper case, picks the command: FILE starts a new list of tracks, TRACK adds
 * to the newest file, INDEX and PREGAP fill in the newest track. What REM lines say of sessions
 * waits in local variables until the first TRACK of a later session takes it. A line that cannot
 * be read ends the parse with its number; whether each track has its INDEX 01 is checked after the
 * last line.
 */
#include "CueSheet.h"

#include <cctype>

namespace disc {
namespace {

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The words of a line; a quoted word may hold spaces. False for an unclosed quote.
bool splitWords(const std::string& line, std::vector<std::string>& words) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    std::string word;
    // A quote counts only where a word starts; inside a word it is a plain character. "" gives an
    // empty word, which the FILE branch refuses as a name.
    if (line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string::npos) return false;
      word = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
    }
    words.push_back(word);
  }
  return true;
}

bool parseNumber(const std::string& text, uint32_t limit, uint32_t& value) {
  // Nine digits stay below 2^32, so the sum cannot wrap before it meets the limit. Leading zeros
  // count towards the nine.
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value <= limit;
}

// Names are compared exactly, so the caller passes them in upper case. Without a match, mode and
// layout stay as they were.
bool parseTrackKind(const std::string& kind, TrackMode& mode, SectorLayout& layout) {
  struct Kind {
    const char* name;
    TrackMode mode;
    SectorLayout layout;
  };
  static const Kind kinds[] = {
      {"MODE1/2048", TrackMode::Mode1, SectorLayout::User2048}, {"MODE1/2352", TrackMode::Mode1, SectorLayout::Raw2352},
      {"MODE2/2048", TrackMode::Mode2, SectorLayout::User2048}, {"MODE2/2336", TrackMode::Mode2, SectorLayout::Xa2336},
      {"MODE2/2352", TrackMode::Mode2, SectorLayout::Raw2352},  {"AUDIO", TrackMode::Audio, SectorLayout::Raw2352},
      {"CDI/2352", TrackMode::Mode2, SectorLayout::Raw2352},    {"CDG", TrackMode::Audio, SectorLayout::Raw2448},
      {"MODE1/2448", TrackMode::Mode1, SectorLayout::Raw2448},  {"MODE2/2448", TrackMode::Mode2, SectorLayout::Raw2448},
  };
  for (const Kind& k : kinds) {
    if (kind == k.name) {
      mode = k.mode;
      layout = k.layout;
      return true;
    }
  }
  return false;
}

// Commands that say nothing about where sectors lie.
bool ignored(const std::string& command) {
  static const char* const names[] = {"CATALOG", "CDTEXTFILE", "FLAGS", "ISRC", "PERFORMER", "POSTGAP", "SONGWRITER",
                                      "TITLE"};
  for (const char* name : names)
    if (command == name) return true;
  return false;
}

}  // namespace

bool parseMsf(const std::string& text, int64_t& sectors) {
  const size_t first = text.find(':'), second = text.find(':', first + 1);
  // With no colon at all, first + 1 wraps to 0 and the second search fails too, so testing both
  // after the searches is enough.
  if (first == std::string::npos || second == std::string::npos) return false;
  uint32_t m, s, f;
  if (!parseNumber(text.substr(0, first), 9999, m) || !parseNumber(text.substr(first + 1, second - first - 1), 59, s) ||
      !parseNumber(text.substr(second + 1), 74, f))
    return false;
  // 75 frames make a second and a frame is one sector: 00:02:00 gives 150. The largest time,
  // 9999:59:74, gives 44999999, which also fits the 32 bits of a track's pregap.
  sectors = (int64_t{m} * 60 + s) * 75 + f;
  return true;
}

bool looksLikeCueSheet(const std::string& start) {
  size_t i = start.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (i < start.size() && std::isspace(static_cast<unsigned char>(start[i]))) ++i;
  // Where no blank follows, the length wraps to a huge count and substr stops at the end of the
  // text.
  const std::string word = upper(start.substr(i, start.find_first_of(" \t\r\n", i) - i));
  return word == "FILE" || word == "REM" || word == "CATALOG" || word == "TITLE" || word == "PERFORMER" ||
         word == "CDTEXTFILE" || word == "SONGWRITER";
}

std::string parseCueSheet(const std::string& text, CueSheet& sheet) {
  // Emptied first, so nothing of an earlier sheet remains; after an error it holds what the lines
  // before the bad one gave.
  sheet = CueSheet{};
  uint32_t session = 1;
  int64_t leadOut = -1, leadIn = -1, sessionPregap = -1;
  bool sessionStarts = false;  // the next track is the first of a later session
  size_t lineNumber = 0, at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  std::vector<std::string> words;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (!splitWords(line, words)) return where + "a quote that does not close";
    if (words.empty()) continue;
    const std::string command = upper(words[0]);
    // Looked up anew for each line, since adding a file or track may move the vectors' elements.
    // Right after a FILE line it is null, so an INDEX there lies outside a track even if the file
    // before had some.
    CueTrack* track = sheet.files.empty() || sheet.files.back().tracks.empty() ? nullptr
                                                                              : &sheet.files.back().tracks.back();
    if (command == "REM") {
      const std::string what = words.size() > 1 ? upper(words[1]) : "";
      int64_t sectors = 0;
      if (what == "SESSION") {
        // Numbers may skip ahead but not go back. The starting value 1 is no line of the sheet, so
        // a first REM SESSION 01 passes, while a second one is refused.
        uint32_t number;
        if (words.size() != 3 || !parseNumber(words[2], 99, number) || number < session ||
            (number == session && sheet.sessionLines))
          return where + "a session number that does not follow the one before";
        if (number > session) sessionStarts = true;
        session = number;
        sheet.sessionLines = true;
      } else if (what == "LEAD-OUT" || what == "LEAD-IN" || what == "PREGAP") {
        if (words.size() != 3 || !parseMsf(words[2], sectors)) return where + "a time that is not mm:ss:ff";
        (what == "LEAD-OUT" ? leadOut : what == "LEAD-IN" ? leadIn : sessionPregap) = sectors;
      }
      continue;  // any other remark
    }
    if (ignored(command)) continue;
    if (command == "FILE") {
      if (words.size() < 2 || words[1].empty()) return where + "a FILE line without a file name";
      sheet.files.push_back(CueFile{words[1], lineNumber, {}});
    } else if (command == "TRACK") {
      CueTrack next;
      if (sheet.files.empty()) return where + "a TRACK before any FILE";
      if (words.size() != 3 || !parseNumber(words[1], 99, next.number) || next.number == 0 ||
          !parseTrackKind(upper(words[2]), next.mode, next.layout))
        return where + "a TRACK line that is not TRACK nn MODE";
      next.session = session;
      next.line = lineNumber;
      // The times may stand before or after the REM SESSION line, so they are used up here and not
      // there. 01:30:00 of lead-out, 01:00:00 of lead-in and 00:02:00 of pregap give 6750 + 4500 +
      // 150 = 11400 sectors; a time not given counts as 0 once another is. They are then cleared,
      // so that the next session does not inherit them.
      if (sessionStarts) {
        next.sessionGap = leadOut < 0 && leadIn < 0 && sessionPregap < 0
                              ? -1
                              : (leadOut < 0 ? 0 : leadOut) + (leadIn < 0 ? 0 : leadIn) +
                                    (sessionPregap < 0 ? 0 : sessionPregap);
        sessionStarts = false;
        leadOut = leadIn = sessionPregap = -1;
      }
      sheet.files.back().tracks.push_back(next);
    } else if (command == "INDEX" || command == "PREGAP") {
      int64_t sectors = 0;
      uint32_t number = 0;
      if (!track) return where + "an " + command + " line outside a track";
      const bool index = command == "INDEX";
      // The time is the last word of both commands. An INDEX above 01 must be well formed too, but
      // nothing of it is kept.
      if (words.size() != (index ? 3u : 2u) || (index && !parseNumber(words[1], 99, number)) ||
          !parseMsf(words.back(), sectors))
        return where + (index ? "an INDEX line that is not INDEX nn mm:ss:ff" : "a PREGAP line that is not PREGAP mm:ss:ff");
      if (!index) {
        track->pregap = static_cast<uint32_t>(sectors);
      } else if (number == 0) {
        track->index0 = sectors;
      } else if (number == 1) {
        track->index1 = sectors;
        track->index1Line = lineNumber;
      }
    } else {
      return where + "an unknown command " + words[0];
    }
  }
  for (const CueFile& file : sheet.files) {
    for (const CueTrack& track : file.tracks) {
      // Can be told only now, as INDEX 01 may come many lines after its TRACK; the line named is
      // therefore the TRACK's.
      if (track.index1 < 0) return "line " + std::to_string(track.line) + ": a track without INDEX 01";
    }
  }
  if (sheet.files.empty()) return "line " + std::to_string(lineNumber) + ": no FILE line";
  return {};
}

}  // namespace disc
