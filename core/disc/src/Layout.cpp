/*
 * Builds a track's label from its mode and bytes per sector, such as MODE1/2048.
 */
#include "disc/Layout.h"

namespace disc {

std::string trackKind(const Track& track) {
  if (track.mode == TrackMode::Audio) return "AUDIO";
  return std::string(track.mode == TrackMode::Mode1 ? "MODE1/" : "MODE2/") +
         std::to_string(sectorBytes(track.layout));
}

}  // namespace disc
