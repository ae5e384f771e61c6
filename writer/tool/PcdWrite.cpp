// pcd_write: writes an image pac from a synthetic scene or a binary PPM, for samples and
// fuzz seeds. The picture is given upright; the rotation code is stored with it. The file
// holds the levels up to --level: a full-size picture (3072x2048) gives every level; at
// --level base a Base-size picture (768x512) is taken too, and scenes are drawn at that size.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pcd/Level.h"
#include "pcd/Ppm.h"
#include "pcd/Scene.h"
#include "pcd/Writer.h"

namespace {

using pcd::Level;
using pcd::writer::RgbImage;

int usage() {
  std::fprintf(stderr,
               "usage: pcd_write [--level base|4base|16base] [--rotation 0..3] [--attribute BYTE]\n"
               "                 (--scene NAME | --ppm FILE) OUT.pcd\n"
               "  --level: the highest level stored (default 16base)\n"
               "  scenes: %s (3072x2048; 768x512 at --level base; turned for rotation 1 and 3)\n"
               "  the PPM holds the upright picture: 3072x2048 or 2048x3072, or at --level base\n"
               "  also 768x512 or 512x768\n",
               pcd::writer::sceneNames());
  return 2;
}

bool parseHighest(const char* text, Level& level) {
  return pcd::parseLevel(text, level) && (level == Level::Base || pcd::isCoded(level));
}

int fail(const std::string& message) {
  std::fprintf(stderr, "pcd_write: %s\n", message.c_str());
  return 1;
}

bool parseByte(const char* text, unsigned long limit, uint8_t& value) {
  char* end = nullptr;
  const unsigned long parsed = std::strtoul(text, &end, 0);
  if (end == text || *end != '\0' || parsed > limit) return false;
  value = static_cast<uint8_t>(parsed);
  return true;
}

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  pcd::writer::PacFields fields;
  Level highest = Level::SixteenBase;
  std::string scene, ppm, output;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--level") == 0 && hasValue) {
      if (!parseHighest(argv[++i], highest)) return usage();
    } else if (std::strcmp(argv[i], "--rotation") == 0 && hasValue) {
      if (!parseByte(argv[++i], 3, fields.rotation)) return usage();
    } else if (std::strcmp(argv[i], "--attribute") == 0 && hasValue) {
      if (!parseByte(argv[++i], 255, fields.attribute)) return usage();
    } else if (std::strcmp(argv[i], "--scene") == 0 && hasValue) {
      scene = argv[++i];
    } else if (std::strcmp(argv[i], "--ppm") == 0 && hasValue) {
      ppm = argv[++i];
    } else if (argv[i][0] != '-' && output.empty()) {
      output = argv[i];
    } else {
      return usage();
    }
  }
  if (output.empty() || scene.empty() == ppm.empty()) return usage();

  RgbImage upright;
  std::string error;
  const bool baseOnly = highest == Level::Base;
  if (!scene.empty()) {
    const bool known = baseOnly ? pcd::writer::makeScene(scene, fields.rotation, upright)
                                : pcd::writer::makeFullSizeScene(scene, fields.rotation, upright);
    if (!known) return fail("unknown scene '" + scene + "'");
  } else {
    std::vector<uint8_t> bytes;
    if (!readFile(ppm, bytes)) return fail("cannot read " + ppm);
    if (!pcd::writer::parsePpm(bytes, upright, error)) return fail(ppm + ": " + error);
  }

  // A Base-size picture makes a Base file; only a full-size one holds the coded levels.
  const pcd::LevelSize base = pcd::levelSize(Level::Base);
  const bool baseSize = upright.width * upright.height == base.width * base.height;
  if (baseSize && !baseOnly) return fail("a Base-size picture holds no coded levels: give --level base");
  std::vector<uint8_t> pac;
  const bool written = baseSize ? pcd::writer::writeImagePac(upright, fields, pac, error)
                                : pcd::writer::writeFullSizePac(upright, fields, pac, error, highest);
  if (!written) return fail(error);
  std::ofstream out(output, std::ios::binary);
  out.write(reinterpret_cast<const char*>(pac.data()), static_cast<std::streamsize>(pac.size()));
  if (!out.flush()) return fail("cannot write " + output);
  return 0;
}
