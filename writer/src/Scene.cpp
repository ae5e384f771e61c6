/*
 * Paints synthetic pictures by name and hands them to the pac writers. A scene is painted upright,
 * in the shape its rotation code calls for, and the write functions store that same code in the
 * fields, so picture and code agree. The makers stop at the picture.
 */
#include "pcd/Scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pcd/Level.h"

namespace pcd::writer {

namespace {

uint8_t ramp(uint32_t at, uint32_t span) {
  // Runs from 40 at 0 to 215 at span: 50 of 100 gives 127.5, rounded to 128. The max avoids
  // dividing by zero when a side is one pixel.
  return static_cast<uint8_t>(std::lround(40 + 175.0 * at / std::max<uint32_t>(span, 1)));
}

// The ramps are made once per position, not per pixel: a full-size picture has 6 million.
void gradient(RgbImage& image) {
  // The largest x + y is (width - 1) + (height - 1); 768x512 gives 1278, hence 1279 entries.
  const uint32_t diagonal = image.width + image.height - 2;
  std::vector<uint8_t> along(diagonal + 1);
  for (uint32_t at = 0; at <= diagonal; ++at) along[at] = ramp(at, diagonal);
  for (uint32_t y = 0; y < image.height; ++y) {
    const uint8_t down = ramp(y, image.height - 1);
    for (uint32_t x = 0; x < image.width; ++x) {
      uint8_t* p = image.at(x, y);
      p[0] = ramp(x, image.width - 1);
      p[1] = down;
      p[2] = along[x + y];
    }
  }
}

void marker(RgbImage& image) {
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      uint8_t* p = image.at(x, y);
      // Values stay within 40..199, and the unequal steps tell the axes apart: (1, 0) gives 47,
      // (0, 1) gives 53.
      p[0] = p[1] = p[2] = static_cast<uint8_t>(40 + (7 * x + 13 * y) % 160);
    }
  }
}

bool paintScene(const std::string& name, uint8_t rotation, Level size, RgbImage& out) {
  void (*paint)(RgbImage&) = name == "gradient" ? gradient : name == "marker" ? marker : nullptr;
  // An unknown name leaves out untouched.
  if (paint == nullptr) return false;
  const LevelSize stored = levelSize(size);
  // Odd codes are quarter turns, so width and height swap: 768x512 stored is painted as 512x768.
  const bool quarterTurn = (rotation & 1) != 0;
  out = quarterTurn ? RgbImage(stored.height, stored.width) : RgbImage(stored.width, stored.height);
  paint(out);
  return true;
}

bool unknownScene(const std::string& name, std::string& error) {
  error = "unknown scene '" + name + "'";
  return false;
}

}  // namespace

bool makeScene(const std::string& name, uint8_t rotation, RgbImage& out) {
  return paintScene(name, rotation, Level::Base, out);
}

bool makeFullSizeScene(const std::string& name, uint8_t rotation, RgbImage& out) {
  return paintScene(name, rotation, Level::SixteenBase, out);
}

bool writeScenePac(const std::string& name, uint8_t rotation, std::vector<uint8_t>& out, std::string& error) {
  RgbImage upright;
  if (!makeScene(name, rotation, upright)) return unknownScene(name, error);
  PacFields fields;
  fields.rotation = rotation;
  return writeImagePac(upright, fields, out, error);
}

bool writeFullSizeScenePac(const std::string& name, uint8_t rotation, std::vector<uint8_t>& out, std::string& error,
                           Level highest, CodedPlanes* decoded) {
  RgbImage upright;
  if (!makeFullSizeScene(name, rotation, upright)) return unknownScene(name, error);
  PacFields fields;
  fields.rotation = rotation;
  return writeFullSizePac(upright, fields, out, error, highest, decoded);
}

const char* sceneNames() { return "gradient marker"; }

}  // namespace pcd::writer
