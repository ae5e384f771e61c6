// pcd_write: writes an image pac from a synthetic scene or a binary PPM, for samples and
// fuzz seeds. The picture is given upright; the rotation code is stored with it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pcd/ppm.h"
#include "pcd/scene.h"
#include "pcd/writer.h"

namespace {

using pcd::writer::RgbImage;

int usage() {
  std::fprintf(stderr,
               "usage: pcd_write [--rotation 0..3] [--attribute BYTE] (--scene NAME | --ppm FILE) OUT.pcd\n"
               "  scenes: %s (768x512, 512x768 for rotation 1 and 3)\n"
               "  the PPM holds the upright picture at that size\n",
               pcd::writer::sceneNames());
  // Status 2 marks a bad command line; fail returns 1 for errors met after parsing.
  return 2;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "pcd_write: %s\n", message.c_str());
  return 1;
}

bool parseByte(const char* text, unsigned long limit, uint8_t& value) {
  char* end = nullptr;
  // Base 0 accepts decimal, hex and octal: 0x10 gives 16, 010 gives 8.
  const unsigned long parsed = std::strtoul(text, &end, 0);
  // Rejects text without digits, trailing characters as in 12x, and values over the limit. The
  // limit test must come before the cast, which would turn 256 into 0.
  if (end == text || *end != '\0' || parsed > limit) return false;
  value = static_cast<uint8_t>(parsed);
  return true;
}

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file still counts as read; parsePpm then refuses it for lacking the magic.
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  pcd::writer::PacFields fields;
  std::string scene, ppm, output;
  for (int i = 1; i < argc; ++i) {
    // An option in last place has no value, so it matches no branch and ends in usage().
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--rotation") == 0 && hasValue) {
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
  // The two tests are equal when both sources are given or neither is, so exactly one must be
  // named.
  if (output.empty() || scene.empty() == ppm.empty()) return usage();

  RgbImage upright;
  std::string error;
  if (!scene.empty()) {
    // Painting waits until the loop is done, so --rotation takes effect even when it follows
    // --scene.
    if (!pcd::writer::makeScene(scene, fields.rotation, upright)) {
      return fail("unknown scene '" + scene + "'");
    }
  } else {
    std::vector<uint8_t> bytes;
    if (!readFile(ppm, bytes)) return fail("cannot read " + ppm);
    if (!pcd::writer::parsePpm(bytes, upright, error)) return fail(ppm + ": " + error);
  }

  std::vector<uint8_t> pac;
  if (!pcd::writer::writeImagePac(upright, fields, pac, error)) return fail(error);
  // Opened only once the pac is complete, so a failed build leaves an existing output file as it
  // was.
  std::ofstream out(output, std::ios::binary);
  out.write(reinterpret_cast<const char*>(pac.data()), static_cast<std::streamsize>(pac.size()));
  // A failed open or write leaves the stream in a failed state, and flushing brings out errors on
  // buffered bytes, so this one test covers all three.
  if (!out.flush()) return fail("cannot write " + output);
  return 0;
}
