// Synthetic pictures for fixtures and samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pcd/Writer.h"

namespace pcd::writer {

// "gradient": smooth ramps, red across, green down, blue along the diagonal, all within
//   40..215 so that no chroma clips.
// "marker": grey 40 + (7x + 13y) mod 160, so that any two neighbouring rows or columns,
//   and every corner, differ by more than rounding.
// The picture is upright at the size a pac with this rotation code holds: 768x512, or
// 512x768 for codes 1 and 3. False, out untouched, for an unknown name.
bool makeScene(const std::string& name, uint8_t rotation, RgbImage& out);

// The same scene drawn at full size: 3072x2048, or 2048x3072 for codes 1 and 3.
bool makeFullSizeScene(const std::string& name, uint8_t rotation, RgbImage& out);

// The image pac of a scene stored with this rotation code and no other header fields set.
// False, with the reason, for an unknown name.
bool writeScenePac(const std::string& name, uint8_t rotation, std::vector<uint8_t>& out, std::string& error);

// The same from the full-size scene, with the levels up to `highest`; `decoded` as for
// writeFullSizePac.
bool writeFullSizeScenePac(const std::string& name, uint8_t rotation, std::vector<uint8_t>& out, std::string& error,
                           Level highest = Level::SixteenBase, CodedPlanes* decoded = nullptr);

// The names makeScene knows, separated by spaces.
const char* sceneNames();

}  // namespace pcd::writer
