// fuzz_seeds DIR HIRES: writes the fuzz target's seed inputs into DIR, made by the fixture
// writer and cut from the reference pacs with coded levels in HIRES:
//   full-r<code>.pcd        a whole image pac per rotation code, its last bytes the controls
//   base16-r1.pcd           a file that ends with Base/16, enough for that level alone
//   compact-<level>.pcd     the compact form: header sectors and a few row pairs of Base/16,
//                           repeated up to the level's end; Base/4's with
//                           its attribute overwritten, one whose source fails mid-level and
//                           one refused the memory for its pixels
//   coded-<...>.pcd         the compact form with coded levels: a reference pac's header
//                           sectors, then its tables and first rows of 4Base and 16Base with
//                           an end marker after them, as the two parts; the
//                           end sectors moved so that each level is a sector or two. 4Base
//                           alone, 16Base upright and turned, with the damaged-row check in
//                           either level, truncated, without end marker, with a source
//                           or memory that fails mid-level, and with V a sector off
//   hires-4base.pcd         the whole 4Base stream of a reference pac in the compact form
// The small ones are the committed corpus (fuzz/corpus), beside small inputs the fuzzer
// found that reach code the seeds do not (named by their SHA-1, merged on edges alone);
// the others are written anew before each fuzzing run.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Controls.h"
#include "pcd/Layout.h"
#include "pcd/Level.h"
#include "pcd/Scene.h"
#include "pcd/Writer.h"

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

// A whole read (of a coded level, its first eighth), a padded strip, one clipped at the far
// corner and one cut by a short line, each in its own order of the channels; each rendering,
// both depths, both row orders and the colour spaces, whites and exposures over the rotations.
Controls readsOf(Level level, uint8_t rotation) {
  const pcd::LevelSize stored = pcd::levelSize(level);
  const auto w = static_cast<int16_t>(rotation % 2 ? stored.height : stored.width);
  const auto h = static_cast<int16_t>(rotation % 2 ? stored.width : stored.height);
  Controls controls;
  controls.level = level;
  constexpr pcd::Rendering kRenderings[] = {pcd::Rendering::Keep, pcd::Rendering::Clip, pcd::Rendering::Full,
                                            pcd::Rendering::Keep};
  controls.rendering = kRenderings[rotation & 3];
  controls.depth = rotation == 1 || rotation == 2 ? pcd::Depth::Words : pcd::Depth::Bytes;
  controls.rows = rotation >= 2 ? pcd::RowOrder::TopDown : pcd::RowOrder::BottomUp;
  const pcd::OutputColour kColours[] = {{},
                                        {pcd::ColourSpace::ProPhoto, pcd::White::D50, 0},
                                        {pcd::ColourSpace::AdobeRgb, pcd::White::D65, -1.5},
                                        {pcd::ColourSpace::Linear, pcd::White::D50, 3}};
  controls.colour = kColours[rotation & 3];
  const auto line = static_cast<uint16_t>(std::min<size_t>(w * pcd::pixelBytes(controls.depth), pcd::fuzz::kLineBytesMask));
  controls.reads[0] = {{0, 0, static_cast<int16_t>(pcd::isCoded(level) ? h / 8 : h), static_cast<int16_t>(w - 1)},
                       line, pcd::Channels::BGR};
  controls.reads[1] = {{static_cast<int16_t>(h / 2), 0, static_cast<int16_t>(h / 2 + 16), static_cast<int16_t>(w - 1)},
                       static_cast<uint16_t>(line + 1), pcd::Channels::RGB};
  controls.reads[2] = {{static_cast<int16_t>(h - 3), static_cast<int16_t>(w - 5), static_cast<int16_t>(h + 10),
                        static_cast<int16_t>(w + 20)},
                       48, pcd::Channels::BGRA};
  controls.reads[3] = {{0, 10, 5, 500}, 30, pcd::Channels::RGBA};
  return controls;
}

// The controls take the place of the input's last bytes, the colour byte the one before them.
std::vector<uint8_t> withControls(std::vector<uint8_t> input, const Controls& controls, bool append) {
  const auto bytes = pcd::fuzz::encodeControls(controls);
  if (append) input.resize(input.size() + bytes.size() + 1);
  std::copy(bytes.begin(), bytes.end(), input.end() - bytes.size());
  if (input.size() > bytes.size()) input.end()[-static_cast<ptrdiff_t>(bytes.size()) - 1] = pcd::fuzz::encodeColour(controls.colour);
  return input;
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) std::fprintf(stderr, "fuzz_seeds: cannot read %s\n", path.c_str());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace layout = pcd::layout;
constexpr size_t kSector = layout::kSectorBytes;

size_t sectorsFor(size_t bytes) { return (bytes + kSector - 1) / kSector; }

uint16_t field(const std::vector<uint8_t>& pac, uint32_t at) {
  return static_cast<uint16_t>(pac[layout::kIpiOffset + at] << 8 | pac[layout::kIpiOffset + at + 1]);
}
void setField(std::vector<uint8_t>& pac, uint32_t at, size_t value) {
  pac[layout::kIpiOffset + at] = static_cast<uint8_t>(value >> 8);
  pac[layout::kIpiOffset + at + 1] = static_cast<uint8_t>(value);
}

bool bitAt(const std::vector<uint8_t>& bytes, size_t bit) { return bytes[bit / 8] >> (7 - bit % 8) & 1; }
void setBit(std::vector<uint8_t>& bytes, size_t bit, bool one) {
  const auto mask = static_cast<uint8_t>(0x80 >> (bit % 8));
  bytes[bit / 8] = static_cast<uint8_t>(one ? bytes[bit / 8] | mask : bytes[bit / 8] & ~mask);
}

// A level's stream from file byte `begin` on, cut where its row `rows` starts (the writer
// puts no marker pattern inside a row), followed by an end marker if `ended`, else by the
// marker and header of the row cut off.
std::vector<uint8_t> firstRows(const std::vector<uint8_t>& pac, size_t begin, size_t rows, uint16_t height,
                               bool ended) {
  const std::vector<uint8_t> stream(pac.begin() + static_cast<ptrdiff_t>(begin), pac.end());
  size_t cut = 0, found = 0, ones = 0;
  for (size_t bit = 0; bit < 8 * stream.size() && found <= rows; ++bit) {
    if (bitAt(stream, bit)) {
      ++ones;
      continue;
    }
    if (ones >= 23) cut = bit - 23, ++found;
    ones = 0;
  }
  const size_t endBits = layout::kMarkerBits + layout::kRowHeaderBits;
  std::vector<uint8_t> out(stream.begin(), stream.begin() + static_cast<ptrdiff_t>((cut + endBits + 7) / 8));
  if (!ended) return out;
  const uint64_t marker = uint64_t{layout::kMarker} << layout::kRowHeaderBits | uint64_t{height} << 1;
  for (size_t i = 0; i < endBits; ++i) setBit(out, cut + i, marker >> (endBits - 1 - i) & 1);
  for (size_t bit = cut + endBits; bit < 8 * out.size(); ++bit) setBit(out, bit, false);
  return out;
}

struct CodedSeed {
  size_t fourBaseRows = 4, sixteenBaseRows = 8;
  bool ended = true;
  Level level = Level::SixteenBase;
  pcd::fuzz::Damage damage;
  uint8_t failingRead = 0, failingRequest = 0;
  int shortBy = 0;  // bytes the file falls short of the highest level's end
  int vOff = 0;     // sectors the 4Base end sector field is off from where the end marker puts it
};

// The compact form of a reference pac cut down to its header sectors and the first rows of
// its coded levels.
std::vector<uint8_t> codedSeed(const std::vector<uint8_t>& pac, const CodedSeed& seed) {
  const size_t v = field(pac, layout::kIpiFourBaseEnd);
  const bool sixteen = seed.level == Level::SixteenBase;
  std::vector<uint8_t> input(pac.begin(), pac.begin() + layout::kHeaderBytes);

  const size_t fourTables = layout::kFourBaseTableSector * kSector;
  std::vector<uint8_t> four(pac.begin() + static_cast<ptrdiff_t>(fourTables),
                            pac.begin() + static_cast<ptrdiff_t>(fourTables + kSector));
  const auto fourRows = firstRows(pac, fourTables + kSector, seed.fourBaseRows, 1024, seed.ended);
  four.insert(four.end(), fourRows.begin(), fourRows.end());
  const size_t newV = layout::kFourBaseDataSector + std::max<size_t>(1, sectorsFor(fourRows.size()));

  std::vector<uint8_t> tables16;
  if (sixteen) {
    const size_t at = (v + layout::kSixteenBaseTableOffset) * kSector;
    tables16.assign(pac.begin() + static_cast<ptrdiff_t>(at), pac.begin() + static_cast<ptrdiff_t>(at + 2 * kSector));
    const auto rows = firstRows(pac, at + 2 * kSector, seed.sixteenBaseRows, 2048, seed.ended);
    tables16.insert(tables16.end(), rows.begin(), rows.end());
  }
  const size_t sixteenRows = sixteen ? sectorsFor(tables16.size()) - 2 : 0;
  const size_t newEnd = newV + layout::kSixteenBaseDataOffset + std::max<size_t>(1, sixteenRows);

  const uint8_t attribute = pac[layout::kIpiOffset + layout::kIpiAttribute];
  input[layout::kIpiOffset + layout::kIpiAttribute] =
      static_cast<uint8_t>((attribute & ~(layout::kHighestMask << layout::kHighestShift)) |
                           (sixteen ? 2 : 1) << layout::kHighestShift);
  setField(input, layout::kIpiFourBaseEnd, newV + seed.vOff);
  setField(input, layout::kIpiSixteenBaseEnd, newEnd);
  input.insert(input.end(), four.begin(), four.end());
  input.insert(input.end(), tables16.begin(), tables16.end());

  Controls controls = readsOf(seed.level, attribute & layout::kRotationMask);
  controls.compact = true;
  controls.fileBytes = static_cast<uint32_t>((sixteen ? newEnd + seed.vOff : newV) * kSector - seed.shortBy);
  controls.fourBasePart = static_cast<uint32_t>(four.size());
  controls.sixteenBasePart = static_cast<uint32_t>(tables16.size());
  controls.damage = seed.damage;
  controls.failingRead = seed.failingRead;
  controls.failingRequest = seed.failingRequest;
  return withControls(input, controls, true);
}

// The whole 4Base stream of a reference pac, as the compact form's 4Base part.
std::vector<uint8_t> wholeFourBase(const std::vector<uint8_t>& pac) {
  const size_t v = field(pac, layout::kIpiFourBaseEnd);
  const size_t head = pcd::geometry(Level::BaseOver16).offset + 8 * pcd::geometry(Level::BaseOver16).pairBytes();
  std::vector<uint8_t> input(pac.begin(), pac.begin() + static_cast<ptrdiff_t>(head));
  input.insert(input.end(), pac.begin() + static_cast<ptrdiff_t>(layout::kFourBaseTableSector * kSector),
               pac.begin() + static_cast<ptrdiff_t>(v * kSector));
  Controls controls = readsOf(Level::FourBase, pac[layout::kIpiOffset + layout::kIpiAttribute] & layout::kRotationMask);
  controls.compact = true;
  controls.fileBytes = static_cast<uint32_t>(v * kSector);
  controls.fourBasePart = static_cast<uint32_t>(input.size() - head);
  controls.damage = {true, false, 100, 5000, 8};
  return withControls(input, controls, true);
}

// Every fourth pixel of every fourth row: a Base-size picture as a thumbnail.
pcd::writer::RgbImage shrunkToThumbnail(const pcd::writer::RgbImage& picture) {
  pcd::writer::RgbImage thumbnail(192, 128);
  for (uint32_t y = 0; y < 128; ++y)
    for (uint32_t x = 0; x < 192; ++x) std::copy_n(picture.at(4 * x, 4 * y), 3, thumbnail.at(x, y));
  return thumbnail;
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
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR HIRES\n");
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

  const auto base16End = static_cast<size_t>(pcd::geometry(Level::BaseOver16).end());
  ok &= write(dir + "base16-r1.pcd",
              withControls({pacs[1].begin(), pacs[1].begin() + base16End}, readsOf(Level::BaseOver16, 1), false));

  // Eight row pairs of Base/16 after the header sectors: real pixels for that level.
  const size_t head = pcd::geometry(Level::BaseOver16).offset + 8 * pcd::geometry(Level::BaseOver16).pairBytes();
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
  ok &= compact("compact-base16.pcd", Level::BaseOver16, 0, 0, 0);
  ok &= compact("compact-base4.pcd", Level::BaseOver4, 3, 0, 0);
  ok &= compact("compact-base.pcd", Level::Base, 0, 0, 0);
  // The header read and one fetch of the level succeed, the next fetch fails.
  ok &= compact("compact-base-failing.pcd", Level::Base, 0, 3, 0);
  // The level's stored bytes get memory, its pixels do not.
  ok &= compact("compact-base4-no-memory.pcd", Level::BaseOver4, 1, 0, 2);

  const std::string hires = std::string(argv[2]) + "/";
  const std::vector<uint8_t> landscape = readFile(hires + "landscape-16base.pcd");
  const std::vector<uint8_t> portrait = readFile(hires + "portrait-16base.pcd");
  if (landscape.empty() || portrait.empty()) return 1;
  const auto coded = [&](const std::string& name, const std::vector<uint8_t>& from, const CodedSeed& seed) {
    return write(dir + "coded-" + name + ".pcd", codedSeed(from, seed));
  };
  CodedSeed seed;
  ok &= coded("16base", landscape, seed);
  ok &= coded("16base-r1", portrait, seed);
  CodedSeed fourBase;
  fourBase.level = Level::FourBase;
  ok &= coded("4base", landscape, fourBase);
  fourBase.damage = {true, false, 3, 700, 12};
  ok &= coded("4base-damage", landscape, fourBase);
  seed.damage = {true, false, 2, 1000, 4};
  ok &= coded("16base-damage", landscape, seed);
  seed.damage = {true, true, 1, 300, 20};
  ok &= coded("16base-damage-4base", landscape, seed);
  seed.damage = {};
  // The 16Base part goes to the field's V + 12, a sector past where the end marker puts it.
  seed.vOff = 1;
  ok &= coded("16base-v-off", landscape, seed);
  seed.vOff = 0;
  // The header, the two table reads and Base succeed, the first read of 4Base's rows fails.
  seed.failingRead = 5;
  ok &= coded("16base-failing", landscape, seed);
  seed.failingRead = 0;
  // Base, 4Base and its row states get memory, 16Base's planes do not.
  seed.failingRequest = 5;
  ok &= coded("16base-no-memory", landscape, seed);
  seed.failingRequest = 0;
  seed.ended = false;
  ok &= coded("16base-no-end", portrait, seed);
  seed.ended = true;
  // One byte short of 16Base's end sector: 4Base is presented.
  seed.shortBy = 1;
  ok &= coded("16base-short", landscape, seed);
  ok &= write(dir + "hires-4base.pcd", wholeFourBase(landscape));

  // Overview files: two thumbnails of a count of five, and, in the compact form, one
  // thumbnail repeated to three.
  std::vector<pcd::writer::RgbImage> thumbnails;
  for (const char* scene : {"gradient", "marker"}) {
    pcd::writer::RgbImage picture;
    pcd::writer::makeScene(scene, 0, picture);
    thumbnails.push_back(shrunkToThumbnail(picture));
  }
  Controls sheetReads = readsOf(Level::BaseOver16, 0);
  ok &= write(dir + "overview-5-of-2.pcd", withControls(pcd::writer::writeOverview(thumbnails, 5), sheetReads, true));
  thumbnails.resize(1);
  sheetReads.compact = true;
  sheetReads.fileBytes = static_cast<uint32_t>(layout::kFirstThumbnail + 3 * layout::kThumbnailBytes);
  sheetReads.depth = pcd::Depth::Words;
  ok &= write(dir + "overview-compact.pcd", withControls(pcd::writer::writeOverview(thumbnails, 3), sheetReads, true));
  return ok ? 0 : 1;
}
