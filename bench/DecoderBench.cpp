// Native figures for the decoder core: each level decoded to rows in our library's layout,
// bottom-up B, G, R, and in the converter's, top-down R, G, B (the second argument 1), and
// each row-pair kernel this processor can run (chroma upsampling and colour conversion)
// alone, storing B, G, R and R, G, B.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <chrono>

#include "Huffman.h"
#include "pcd/Image.h"
#include "pcd/Layout.h"
#include "pcd/Scene.h"
#include "pcd/Writer.h"
#include "RowPair.h"

namespace {

// The picture is encoded once, on the first call, and every later caller shares the same bytes.
// Callers fetch them before their timing loop, which keeps the encoding out of the figures.
const std::vector<uint8_t>& samplePac() {
  static const std::vector<uint8_t> bytes = [] {
    pcd::writer::RgbImage picture;
    pcd::writer::makeScene("gradient", 0, picture);
    std::vector<uint8_t> out;
    std::string error;
    pcd::writer::writeImagePac(picture, pcd::writer::PacFields{}, out, error);
    return out;
  }();
  return bytes;
}

// The rows' layout by a benchmark's argument: 0 our library's, 1 the converter's.
pcd::PixelLayout layoutOf(int64_t argument, pcd::Depth depth) {
  return argument == 0 ? pcd::dibLayout(depth) : pcd::PixelLayout{pcd::RowOrder::TopDown, pcd::Channels::RGB, depth};
}

// PCD_REFERENCE_PAC has to be defined by the build as a path. The file is loaded whole on the
// first call, so later passes decode from memory.
const std::vector<uint8_t>& referencePac() {
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream in(PCD_REFERENCE_PAC, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

// Open and read the whole level: the first read fetches and decodes it (a coded level of
// the reference file is reconstructed, and its rows are converted as they are read).
void decodeLevel(benchmark::State& state) {
  const auto level = static_cast<pcd::Level>(state.range(0));
  const pcd::PixelLayout layout = layoutOf(state.range(1), pcd::Depth::Bytes);
  const std::vector<uint8_t>& bytes = pcd::isCoded(level) ? referencePac() : samplePac();
  const pcd::LevelSize size = pcd::levelSize(level);
  std::vector<uint8_t> rows(size_t{size.width} * size.height * 3);
  const pcd::Rect all{0, 0, static_cast<int16_t>(size.height), static_cast<int16_t>(size.width - 1)};
  for (auto _ : state) {
    pcd::MemorySource source(bytes.data(), bytes.size());
    pcd::Image image;
    if (image.open(source, level) != pcd::Error::Ok || image.level() != level ||
        image.read(all, layout, rows.data(), size_t{size.width} * 3) != pcd::Error::Ok)
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["MP/s"] = benchmark::Counter(static_cast<double>(size.width) * size.height * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
}
BENCHMARK(decodeLevel)
    ->ArgsProduct({{int(pcd::Level::Base), int(pcd::Level::BaseOver4), int(pcd::Level::BaseOver16)}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(decodeLevel)
    ->Name("decodeCodedLevel")
    ->ArgsProduct({{int(pcd::Level::SixteenBase), int(pcd::Level::FourBase)}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The rows of a coded level of the reference file through the entropy decoding alone.
uint64_t decodeCodes(pcd::Level level) {
  // Returns the number of codes decoded, or 0 when a code table does not parse.
  const std::vector<uint8_t>& bytes = referencePac();
  pcd::MemorySource source(bytes.data(), bytes.size());
  const uint8_t* ipi = bytes.data() + pcd::layout::kIpiOffset;
  // Sector numbers are stored high byte first: bytes 1 and 44 make 300. v ends the 4Base rows and
  // is also the base from which the 16Base table and data offsets count.
  const uint64_t v = ipi[pcd::layout::kIpiFourBaseEnd] << 8 | ipi[pcd::layout::kIpiFourBaseEnd + 1];
  const uint64_t end = ipi[pcd::layout::kIpiSixteenBaseEnd] << 8 | ipi[pcd::layout::kIpiSixteenBaseEnd + 1];
  const bool sixteen = level == pcd::Level::SixteenBase;
  const uint64_t tableSector = sixteen ? v + pcd::layout::kSixteenBaseTableOffset : pcd::layout::kFourBaseTableSector;
  const uint64_t rowSector = sixteen ? v + pcd::layout::kSixteenBaseDataOffset : pcd::layout::kFourBaseDataSector;
  const uint8_t* tableBytes = bytes.data() + tableSector * pcd::layout::kSectorBytes;
  // Static, so each call parses over the tables of the last one, and two calls must not run at the
  // same time.
  static pcd::CodeTable tables[3];
  size_t at = 0, used = 0;
  for (pcd::CodeTable& table : tables) {
    // A 4Base pass parses the first table alone; the other two may still hold 16Base contents,
    // which the loop below never uses at that level.
    if (!sixteen && &table != tables) break;
    // The tables lie back to back, and each may extend at most to the sector where the rows begin.
    // used reports the length of the one just parsed, which is where the next starts.
    if (!table.parse(tableBytes + at, (rowSector - tableSector) * pcd::layout::kSectorBytes - at, used)) return 0;
    at += used;
  }
  pcd::CodedRowReader reader;
  reader.start(source, rowSector * pcd::layout::kSectorBytes, (sixteen ? end : v) * pcd::layout::kSectorBytes,
               pcd::heapMemory());
  // Must hold size.width entries, the longest row requested below.
  int8_t residuals[3072];
  pcd::RowHeader header;
  uint64_t codes = 0;
  const pcd::LevelSize size = pcd::levelSize(level);
  // Ends when no further row header is found, or at a header whose row lies outside the level.
  while (reader.nextRow(header) && header.row < size.height) {
    const bool luma = header.plane == pcd::Plane::Y;
    // Chroma rows have no table of their own in a 4Base pass, so they are passed over and not
    // counted.
    if (!luma && !sixteen) continue;
    // Y uses table 0, C1 table 1 and the remaining plane table 2. A chroma row has half the codes
    // of a luma row: 1536 for a width of 3072.
    codes += reader.decodeRow(tables[luma ? 0 : header.plane == pcd::Plane::C1 ? 1 : 2],
                              luma ? size.width : size.width / 2, residuals);
    benchmark::DoNotOptimize(residuals);
  }
  return codes;
}

// The 16Base level's codes per second.
void entropyDecode(benchmark::State& state) {
  uint64_t codes = 0;
  for (auto _ : state) codes += decodeCodes(pcd::Level::SixteenBase);
  // The total stays 0 when no table parsed or no row was found; a rate of 0 would otherwise look
  // like a result.
  if (codes == 0) state.SkipWithError("no codes");
  state.counters["Mcodes/s"] = benchmark::Counter(static_cast<double>(codes) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(entropyDecode)->Unit(benchmark::kMillisecond);

// Everything a 16Base read does besides the entropy decoding (interpolation, residuals,
// clamping, colour, the rows' copy): the whole open and read, less the entropy decoding of
// both coded levels' streams, timed in the same iteration; in a rendering, as bytes or
// 16-bit words, in either layout.
void reconstruction(benchmark::State& state) {
  const auto rendering = static_cast<pcd::Rendering>(state.range(0));
  const auto depth = static_cast<pcd::Depth>(state.range(1));
  const pcd::PixelLayout layout = layoutOf(state.range(2), depth);
  const std::vector<uint8_t>& bytes = referencePac();
  const pcd::LevelSize size = pcd::levelSize(pcd::Level::SixteenBase);
  const size_t line = size_t{size.width} * pcd::pixelBytes(depth);
  std::vector<uint8_t> rows(line * size.height);
  const pcd::Rect all{0, 0, static_cast<int16_t>(size.height), static_cast<int16_t>(size.width - 1)};
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto start = Clock::now();
    decodeCodes(pcd::Level::FourBase);
    decodeCodes(pcd::Level::SixteenBase);
    const auto entropy = Clock::now();
    pcd::MemorySource source(bytes.data(), bytes.size());
    pcd::Image image;
    if (image.open(source, pcd::Level::SixteenBase, rendering) != pcd::Error::Ok ||
        image.read(all, layout, rows.data(), line) != pcd::Error::Ok)
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(rows.data());
    const auto whole = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>((whole - entropy) - (entropy - start)).count());
  }
  state.counters["MP/s"] = benchmark::Counter(static_cast<double>(size.width) * size.height * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
}
BENCHMARK(reconstruction)
    ->ArgNames({"rendering", "words", "rgbTopDown"})
    ->Args({int(pcd::Rendering::Clip), int(pcd::Depth::Bytes), 0})
    ->Args({int(pcd::Rendering::Keep), int(pcd::Depth::Bytes), 0})
    ->Args({int(pcd::Rendering::Keep), int(pcd::Depth::Words), 0})
    ->Args({int(pcd::Rendering::Clip), int(pcd::Depth::Bytes), 1})
    ->Args({int(pcd::Rendering::Keep), int(pcd::Depth::Bytes), 1})
    ->Args({int(pcd::Rendering::Keep), int(pcd::Depth::Words), 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Every row pair of Base, already in memory, through one kernel.
void rowPairKernel(benchmark::State& state, pcd::RowPairDecoder decodeRowPair) {
  const pcd::LevelGeometry base = pcd::geometry(pcd::Level::Base);
  const uint8_t* raw = samplePac().data() + base.offset;
  const uint32_t w = base.width;
  // Room for two output rows of three bytes per pixel; every pair overwrites them.
  std::vector<uint8_t> out(size_t{w} * 2 * 3);
  for (auto _ : state) {
    for (uint32_t k = 0; k < base.pairs(); ++k) {
      const uint8_t* here = raw + size_t{k} * base.pairBytes();
      // The first pair has no neighbour above and the last none below, so the pair itself stands
      // in and the kernel never reads outside the plane data.
      const uint8_t* above = k ? here - base.pairBytes() : here;
      const uint8_t* below = k + 1 < base.pairs() ? here + base.pairBytes() : here;
      // A pair is two luma rows of w bytes, then a C1 and a C2 row of w / 2 each. With w = 768, C1
      // starts at byte 1536 and C2 at 1920.
      const pcd::ChromaRows c1{above + 2 * w, here + 2 * w, below + 2 * w};
      const pcd::ChromaRows c2{above + 2 * w + w / 2, here + 2 * w + w / 2, below + 2 * w + w / 2};
      decodeRowPair(here, here + w, c1, c2, w, pcd::colour::toneFor(pcd::Rendering::Clip), out.data(), out.data() + w * 3, 3);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["MP/s"] = benchmark::Counter(static_cast<double>(w) * base.height * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
  for (const pcd::Kernel& kernel : pcd::kernels()) {
    for (const pcd::Channels channels : {pcd::Channels::BGR, pcd::Channels::RGB}) {
      const std::string name = std::string("rowPairKernel/") + kernel.name + (channels == pcd::Channels::RGB ? "/RGB" : "");
      benchmark::RegisterBenchmark(name.c_str(), rowPairKernel, kernel.rowPairDecoder(channels, pcd::Depth::Bytes))
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
