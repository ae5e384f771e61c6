// fuzz_seeds DIR: writes the fuzz target's seed inputs, made by the fixture writer, into DIR.
//   full-r<code>.pcd        a whole image pac per rotation code, its last bytes the controls
//   base16-r1.pcd           a file that ends with Base/16, enough for that level alone
//   compact-<level>.pcd     the compact form: header sectors and a few row pairs of Base/16,
//                           repeated up to the level's end; Base/4's with
//                           its attribute overwritten, one whose source fails mid-level and
//                           one refused the memory for its pixels
// The small ones are the committed corpus (fuzz/corpus), beside small inputs the fuzzer
// found that reach code the seeds do not (named by their SHA-1, merged on edges alone);
// the full ones are written anew before each fuzzing run.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "controls.h"
#include "pcd/level.h"
#include "pcd/scene.h"

namespace {

using pcd::Level;
using pcd::fuzz::Controls;

std::vector<uint8_t> pac(uint8_t rotation) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!pcd::writer::writeScenePac(rotation % 2 ? "marker" : "gradient", rotation, bytes, error))
    std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
  return bytes;
}

// A whole read, a padded strip, one clipped at the far corner and one cut by a short line.
Controls readsOf(Level level, uint8_t rotation) {
  const pcd::LevelGeometry stored = pcd::geometry(level);
  const auto w = static_cast<int16_t>(rotation % 2 ? stored.height : stored.width);
  const auto h = static_cast<int16_t>(rotation % 2 ? stored.width : stored.height);
  const auto line = static_cast<uint16_t>(w * 3);
  Controls controls;
  controls.level = level;
  controls.reads[0] = {{0, 0, h, static_cast<int16_t>(w - 1)}, line};
  controls.reads[1] = {{static_cast<int16_t>(h / 2), 0, static_cast<int16_t>(h / 2 + 16), static_cast<int16_t>(w - 1)},
                       static_cast<uint16_t>(line + 1)};
  controls.reads[2] = {{static_cast<int16_t>(h - 3), static_cast<int16_t>(w - 5), static_cast<int16_t>(h + 10),
                        static_cast<int16_t>(w + 20)},
                       48};
  controls.reads[3] = {{0, 10, 5, 500}, 30};
  return controls;
}

// The controls take the place of the input's last bytes.
std::vector<uint8_t> withControls(std::vector<uint8_t> input, const Controls& controls, bool append) {
  const auto bytes = pcd::fuzz::encodeControls(controls);
  if (append) input.resize(input.size() + bytes.size());
  std::copy(bytes.begin(), bytes.end(), input.end() - bytes.size());
  return input;
}

bool write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (out.flush()) return true;
  std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  bool ok = true;

  std::vector<uint8_t> pacs[4];
  for (uint8_t rotation = 0; rotation < 4; ++rotation) {
    pacs[rotation] = pac(rotation);
    ok &= write(dir + "full-r" + std::to_string(rotation) + ".pcd",
                withControls(pacs[rotation], readsOf(Level::Base, rotation), false));
  }

  const auto base16End = static_cast<size_t>(pcd::geometry(Level::Base16).end());
  ok &= write(dir + "base16-r1.pcd",
              withControls({pacs[1].begin(), pacs[1].begin() + base16End}, readsOf(Level::Base16, 1), false));

  // Eight row pairs of Base/16 after the header sectors: real pixels for that level.
  const size_t head = pcd::geometry(Level::Base16).offset + 8 * pcd::geometry(Level::Base16).pairBytes();
  const std::vector<uint8_t> compactHead(pacs[0].begin(), pacs[0].begin() + head);
  const auto compact = [&](const std::string& name, Level level, uint8_t rotation, uint8_t failingRead,
                           uint8_t failingRequest) {
    Controls controls = readsOf(level, rotation);
    controls.compact = true;
    controls.fileBytes = static_cast<uint32_t>(pcd::geometry(level).end());
    controls.overwriteAttribute = rotation != 0;
    controls.attribute = rotation;
    controls.failingRead = failingRead;
    controls.failingRequest = failingRequest;
    return write(dir + name, withControls(compactHead, controls, true));
  };
  ok &= compact("compact-base16.pcd", Level::Base16, 0, 0, 0);
  ok &= compact("compact-base4.pcd", Level::Base4, 3, 0, 0);
  ok &= compact("compact-base.pcd", Level::Base, 0, 0, 0);
  // The header read and one fetch of the level succeed, the next fetch fails.
  ok &= compact("compact-base-failing.pcd", Level::Base, 0, 3, 0);
  // The level's stored bytes get memory, its pixels do not.
  ok &= compact("compact-base4-no-memory.pcd", Level::Base4, 1, 0, 2);
  return ok ? 0 : 1;
}
