#include <algorithm>

#include "CueSheet.h"
#include "Layouts.h"
#include "TrackStart.h"

namespace disc {
namespace {

// Between the end of session 1 and session 2's first track: lead-out, lead-in and pregap
// (01:30:00 + 01:00:00 + 00:02:00); between later sessions the lead-out takes 00:30:00.
constexpr int64_t kFirstSessionGap = 11400;
constexpr int64_t kLaterSessionGap = 6900;

bool audioOnly(const CueFile& file) {
  return !file.tracks.empty() && std::all_of(file.tracks.begin(), file.tracks.end(),
                                             [](const CueTrack& t) { return t.mode == TrackMode::Audio; });
}

std::string lineOf(size_t line) { return "line " + std::to_string(line) + ": "; }

}  // namespace

std::string layoutFromCue(const Files& files, const std::string& path, const std::string& text, Layout& layout) {
  CueSheet sheet;
  std::string error = parseCueSheet(text, sheet);
  if (!error.empty()) return error;
  layout = Layout{};
  layout.kind = "CUE sheet";
  int64_t fileStart = 0;  // the LBA of the current file's first sector
  bool first = true;
  // After a file that could not be read, the sectors' own addresses place the tracks.
  bool byHeaders = !sheet.sessionLines;
  for (const CueFile& cueFile : sheet.files) {
    std::string name;
    const std::unique_ptr<pcd::ByteSource> file = openSheetFile(files, path, cueFile.name, name, error);
    const std::string where = lineOf(cueFile.line);
    if (!file && audioOnly(cueFile)) {
      // Audio holds no picture: the disc goes on without it.
      layout.losses.push_back(lineOf(cueFile.line) + "the FILE " + cueFile.name + " of audio cannot be read: " + error);
      byHeaders = true;
      continue;
    }
    if (!file) return where + "the FILE " + (name.empty() ? cueFile.name : name) + " cannot be read: " + error;
    layout.files.push_back(name);
    if (cueFile.tracks.empty()) continue;
    const size_t size = sectorBytes(cueFile.tracks[0].layout);
    if (file->size() < size && !audioOnly(cueFile)) {
      return where + "the FILE " + name +
             (file->size() == 0 ? " is empty"
                                : " holds " + std::to_string(file->size()) + " bytes, less than one sector of " +
                                      std::to_string(size));
    }
    const uint64_t fileSectors = (file->size() + size - 1) / size;
    if (first) fileStart = -cueFile.tracks[0].index1;  // LBA 0 is track 1's INDEX 01
    int64_t shift = 0;  // sectors before the track that the file does not hold
    for (size_t i = 0; i < cueFile.tracks.size(); ++i) {
      const CueTrack& t = cueFile.tracks[i];
      if (sectorBytes(t.layout) != size)
        return lineOf(t.line) + "tracks of one FILE with sectors of different sizes";
      if (!first) {
        shift += t.pregap;
        if (t.sessionGap >= 0) {
          shift += t.sessionGap;
        } else if (sheet.sessionLines && !layout.tracks.empty() && t.session > layout.tracks.back().session) {
          shift += layout.tracks.back().session == 1 ? kFirstSessionGap : kLaterSessionGap;
        }
      }
      first = false;
      const CueTrack* next = i + 1 < cueFile.tracks.size() ? &cueFile.tracks[i + 1] : nullptr;
      const int64_t end = next ? (next->index0 >= 0 ? next->index0 : next->index1) : static_cast<int64_t>(fileSectors);
      if (end < t.index1 || static_cast<uint64_t>(t.index1) > fileSectors)
        return lineOf(t.index1Line) + "an INDEX 01 beyond the track's end or its file's";
      Track track;
      track.number = t.number;
      track.session = t.session;
      track.mode = t.mode;
      track.layout = t.layout;
      track.file = layout.files.size() - 1;
      track.offset = static_cast<uint64_t>(t.index1) * size;
      track.sectors = static_cast<uint64_t>(end - t.index1);
      track.cutShort = !next && file->size() % size != 0;
      track.startLba = fileStart + shift + t.index1;
      if (const std::string note = modeAsTheSectorsSay(*file, track); !note.empty())
        layout.notes.push_back(lineOf(t.line) + note);
      // Without the sheet's session lines, the sectors' own addresses place the track.
      if (byHeaders && track.mode != TrackMode::Audio && !startFromHeaders(*file, track, track.startLba) &&
          layout.files.size() > 1) {
        startFromRoot(files, layout, track, track.startLba);
      }
      layout.tracks.push_back(track);
    }
    fileStart += shift + static_cast<int64_t>(fileSectors);
  }
  if (layout.tracks.empty()) return "no TRACK line";
  std::stable_sort(layout.tracks.begin(), layout.tracks.end(),
                   [](const Track& a, const Track& b) { return a.startLba < b.startLba; });
  if (!sheet.sessionLines) sessionsFromGaps(layout);
  return {};
}

void sessionsFromGaps(Layout& layout) {
  // A pregap is two seconds; the shortest lead-out and lead-in between sessions take 90.
  constexpr int64_t kLongestPregap = 2250;
  uint32_t session = 1;
  for (size_t i = 0; i < layout.tracks.size(); ++i) {
    if (i > 0) {
      const Track& before = layout.tracks[i - 1];
      if (layout.tracks[i].startLba - (before.startLba + static_cast<int64_t>(before.sectors)) >= kLongestPregap)
        ++session;
    }
    layout.tracks[i].session = session;
  }
}

}  // namespace disc
