// Figures for the module path under Wine: one image from PXDLinit_image to PXDLclose_image,
// at the level our library presents, against the copy limit (copying the output bytes and
// reading the file's bytes from the page cache), for three ways of reading the rows, with
// the cost of the record lock pairs that reading row by row makes; and, with --memory, the
// peak working set while one image is open and read.
// Usage: module_bench [--memory] FILE.pcd
#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ModuleExports.h"
#include "Stats.h"
#include "TestPaths.h"

namespace {

constexpr int kRounds = 41;

double nowMicroseconds() {
  static const double ticksPerMicrosecond = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart / 1e6;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart / ticksPerMicrosecond;
}

// Times every work once per round, in the same order, so that a slow spell of the machine
// falls on all of them alike; samples[i] holds work i's times. Each timed run follows an
// untimed one of the same work, which leaves its data in the caches as a host repeating it
// would find them, whatever the work before it touched.
std::vector<std::vector<double>> measureRounds(const std::vector<std::function<void()>>& works) {
  std::vector<std::vector<double>> samples(works.size());
  for (int round = 0; round < kRounds; ++round)
    for (size_t i = 0; i < works.size(); ++i) {
      works[i]();
      const double start = nowMicroseconds();
      works[i]();
      samples[i].push_back(nowMicroseconds() - start);
    }
  return samples;
}

// The round-by-round ratios of two works' times.
Timing ratios(const std::vector<double>& of, const std::vector<double>& to) {
  std::vector<double> each;
  for (size_t i = 0; i < of.size(); ++i) each.push_back(of[i] / to[i]);
  return summarise(each);
}

// The whole file into `into`, sized to it on the first call.
size_t readWholeFile(const std::string& path, std::vector<uint8_t>& into) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (into.empty()) into.resize(GetFileSize(file, nullptr));
  DWORD got = 0;
  ReadFile(file, into.data(), static_cast<DWORD>(into.size()), &got, nullptr);
  CloseHandle(file);
  return got;
}

// One image through the module, rowsPerCall rows per read (0: all in one call); false on
// any failure. info gets the image's width and height. With `streamed`, every read goes to
// the start of rows, as a host writing each strip out before the next would have it.
bool convert(const ModuleExports& pcd, const std::string& path, int32_t rowsPerCall,
             std::vector<uint8_t>& rows, ImageInfo& info, bool streamed = false) {
  HGLOBAL handle = nullptr;
  if (pcd.init_image(path.c_str(), &handle, 0, 0, 0, 0) != 1) return false;
  info = ImageInfo{};
  bool ok = pcd.buildDIBhead(handle, &info) == 1;
  if (rowsPerCall == 0) rowsPerCall = info.height;
  const uint32_t stride = (24 * info.width + 31) / 32 * 4;
  rows.resize(size_t{stride} * (streamed ? rowsPerCall : info.height));
  for (int32_t row = 0; ok && row < info.height; row += rowsPerCall)
    ok = pcd.set_row(handle, row) == 1 &&
         pcd.read_rows(handle, rows.data() + (streamed ? 0 : size_t{stride} * row), rowsPerCall, stride, 0,
                       nullptr) == 1;
  pcd.close_keep(handle);
  pcd.close_image(handle);
  if (info.bitmapHeader) GlobalFree(GlobalHandle(info.bitmapHeader));
  info.bitmapHeader = nullptr;
  return ok;
}

void printTiming(const char* label, const Timing& t, const std::string& comparison) {
  printf("%-34s %8.1f us [%.1f .. %.1f]  %s\n", label, t.median, t.lowQuartile, t.highQuartile,
         comparison.c_str());
}

std::string ratio(const Timing& r, const char* against, const char* goal) {
  char text[128];
  snprintf(text, sizeof text, "%.2fx [%.2f .. %.2f] %s%s", r.median, r.lowQuartile, r.highQuartile, against, goal);
  return text;
}

size_t peakWorkingSet() {
  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakWorkingSetSize;
}

}  // namespace

int main(int argc, char** argv) {
  const bool memoryOnly = argc == 3 && strcmp(argv[1], "--memory") == 0;
  if (argc != (memoryOnly ? 3 : 2)) {
    fprintf(stderr, "usage: module_bench [--memory] FILE.pcd\n");
    return 2;
  }
  const std::string path = argv[argc - 1];
  const HMODULE module = LoadLibraryExA(besideExecutable("PX31PCD.dil").c_str(), nullptr,
                                        LOAD_WITH_ALTERED_SEARCH_PATH);
  ModuleExports pcd{};
  if (!module || !bindModuleExports(module, pcd)) {
    fprintf(stderr, "module_bench: cannot load PX31PCD.dil beside the program\n");
    return 1;
  }
  std::vector<uint8_t> rows;
  ImageInfo info{};

  if (memoryOnly) {
    // Measured in a fresh process, before anything else has raised the peak.
    const size_t before = peakWorkingSet();
    const bool ok = convert(pcd, path, 16, rows, info, true);
    const size_t grown = peakWorkingSet() - before;
    const size_t decoded = size_t{3} * info.width * info.height;
    if (!ok) return 1;
    printf("B5 memory: peak working set grew %.2f MiB while one %d x %d image was open and read in strips\n"
           "   of 16 rows; the image as 24-bit rows is %.2f MiB: %.2fx (goal <= 0.75x at 16Base)\n",
           grown / 1048576.0, info.width, info.height, decoded / 1048576.0, static_cast<double>(grown) / decoded);
    return 0;
  }

  if (!convert(pcd, path, 16, rows, info)) {
    fprintf(stderr, "module_bench: the sample did not convert\n");
    return 1;
  }
  // The goal of B1 grows with the level: a coded level is reconstructed and converted.
  const bool coded = info.width * info.height > 768 * 512;
  const int32_t height = info.height;
  std::vector<uint8_t> source(rows.size()), target(rows.size()), file;
  // What reading row by row costs the module whatever the library does: the contract has it
  // lock and unlock the image's movable record in each PXDLset_row and PXDLread_rows.
  const HGLOBAL record = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 32);
  // Every conversion in keep, the library's default, but one in clip, so that the cost of
  // the highlights' roll-off is measured in the same rounds.
  const auto highlights = [](const char* rendering) { SetEnvironmentVariableA("PCDLIB_HIGHLIGHTS", rendering); };
  highlights("keep");
  enum { kLimit, kOneCall, kStrips, kRowByRow, kLocks, kStripsClip };
  const auto samples = measureRounds({
      [&] {
        memcpy(target.data(), source.data(), source.size());
        readWholeFile(path, file);
      },
      [&] { convert(pcd, path, 0, rows, info); },
      [&] { convert(pcd, path, 16, rows, info); },
      [&] { convert(pcd, path, 1, rows, info); },
      [&] {
        for (int i = 0; i < 2 * height; ++i) {
          GlobalLock(record);
          GlobalUnlock(record);
        }
      },
      [&] {
        highlights("clip");
        convert(pcd, path, 16, rows, info);
        highlights("keep");
      },
  });
  GlobalFree(record);

  char label[64];
  printf("Image %d x %d, median of %d rounds [interquartile range]; ratios round by round\n", info.width, height,
         kRounds);
  printTiming("copy limit (memcpy + file read)", summarise(samples[kLimit]), "");
  printTiming("B1 module path, strips of 16", summarise(samples[kStrips]),
              ratio(ratios(samples[kStrips], samples[kLimit]), "the copy limit", coded ? " (goal <= 8x)" : " (goal <= 3x)"));
  printTiming("B1 the same in clip", summarise(samples[kStripsClip]),
              "keep takes " + ratio(ratios(samples[kStrips], samples[kStripsClip]), "of it", " (goal <= 1.10x)"));
  snprintf(label, sizeof label, "B2 one call of %d rows", height);
  printTiming(label, summarise(samples[kOneCall]), "1.00x one call");
  printTiming("B2 strips of 16", summarise(samples[kStrips]),
              ratio(ratios(samples[kStrips], samples[kOneCall]), "one call", ""));
  snprintf(label, sizeof label, "B2 row by row (%d calls)", height);
  printTiming(label, summarise(samples[kRowByRow]),
              ratio(ratios(samples[kRowByRow], samples[kOneCall]), "one call", " (goal <= 1.2x)"));
  snprintf(label, sizeof label, "   of it %d record lock pairs", 2 * height);
  printTiming(label, summarise(samples[kLocks]),
              ratio(ratios(samples[kLocks], samples[kOneCall]), "one call", ", fixed by the module's contract"));
  return 0;
}
