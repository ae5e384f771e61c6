/*
 * Turns a CloneCD sheet and its one image into a layout of raw 2352-byte tracks. The parsed sheet
 * gives each track's disc address; a first pass works out at which sector of the image each track
 * starts, and a second builds the tracks, taking each one's length from the next one's start. Both
 * passes follow the sheet's order.
 */
#include "CloneCd.h"
#include "Layouts.h"
#include "TrackStart.h"

namespace disc {

std::string layoutFromCloneCd(const Files& files, const std::string& path, const std::string& text, Layout& layout) {
  CloneCdSheet sheet;
  std::string error = parseCloneCd(text, sheet);
  if (!error.empty()) return error;
  // The image is the sheet's name with .img for .ccd.
  const size_t slash = path.find_last_of("/\\"), dot = path.find_last_of('.');
  // A dot inside a folder's name starts no extension: discs.old/photo keeps its whole path.
  const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
  std::unique_ptr<pcd::ByteSource> file;
  std::string name;
  for (const char* extension : {".img", ".IMG", ".Img"}) {
    name = stem + extension;
    file = files.open(name, error);
    if (file) break;
  }
  if (!file) return "its image " + stem + ".img cannot be read: " + error;
  layout = Layout{};
  layout.kind = "CloneCD sheet";
  layout.files = {name};
  const uint64_t fileSectors = (file->size() + 2351) / 2352;
  // The image holds the sessions one after the other, without the lead-out and lead-in
  // between them: a track lies as many sectors earlier as those gaps before it take.
  std::vector<uint64_t> starts;
  for (const CloneCdTrack& t : sheet.tracks) {
    int64_t gaps = 0;
    for (size_t s = 1; s < sheet.sessions.size(); ++s) {
      // Sessions after the track's own add no gap, nor does one whose predecessor has a negative
      // lead-out address.
      if (sheet.sessions[s].number > t.session || sheet.sessions[s - 1].leadOutLba < 0) continue;
      for (const CloneCdTrack& first : sheet.tracks) {
        if (first.session == sheet.sessions[s].number) {
          // With session 1's lead-out at 10000 and session 2's first track at 21400, the gap is
          // 11400, so that track is looked for at sector 10000 of the image.
          gaps += first.startLba - sheet.sessions[s - 1].leadOutLba;
          break;
        }
      }
    }
    // Where the image keeps the gaps after all, the sector's own header says so.
    Track probe;
    probe.layout = SectorLayout::Raw2352;
    probe.sectors = 1;
    int64_t lba = 0;
    const int64_t withoutGaps = t.startLba - gaps;
    probe.offset = static_cast<uint64_t>(withoutGaps < 0 ? 0 : withoutGaps) * 2352;
    int64_t at = withoutGaps;
    // The full address is tried only when the header at the place without gaps does not give the
    // track's LBA; when neither place does, the one without gaps stands.
    if (gaps != 0 && !(startFromHeaders(*file, probe, lba) && lba == t.startLba)) {
      probe.offset = static_cast<uint64_t>(t.startLba < 0 ? 0 : t.startLba) * 2352;
      if (startFromHeaders(*file, probe, lba) && lba == t.startLba) at = t.startLba;
    }
    if (at < 0) return "track " + std::to_string(t.number) + " starts before its image";
    starts.push_back(static_cast<uint64_t>(at));
  }
  for (size_t i = 0; i < sheet.tracks.size(); ++i) {
    const CloneCdTrack& t = sheet.tracks[i];
    Track track;
    track.number = t.number;
    track.session = t.session;
    track.mode = t.mode;
    track.layout = SectorLayout::Raw2352;
    track.offset = starts[i] * 2352;
    const uint64_t end = i + 1 < starts.size() ? starts[i + 1] : fileSectors;
    // An end at or before the start gives zero sectors, where the unsigned subtraction would wrap.
    track.sectors = end > starts[i] ? end - starts[i] : 0;
    track.cutShort = i + 1 == starts.size() && file->size() % 2352 != 0;
    track.startLba = t.startLba;
    if (const std::string note = modeAsTheSectorsSay(*file, track); !note.empty())
      layout.notes.push_back("[TRACK " + std::to_string(t.number) + "]: " + note);
    layout.tracks.push_back(track);
  }
  return {};
}

}  // namespace disc
