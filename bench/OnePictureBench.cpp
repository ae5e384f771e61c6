// B10: one 16Base picture through libphotocd, as a viewer, a thumbnailer or a script reads
// it, RGB rows into the program's own buffer.
//
// one_picture_bench fresh PAC THREADS: what this fresh process does is open the file by path
//   and read the picture on THREADS threads (0: every processor) into a buffer it has just
//   allocated; it prints how far its peak resident set grew meanwhile, against the rows'
//   18.9 MB. scripts/bench times the whole process beside floor_bench's.
// one_picture_bench warm PAC: in one process, picture after picture (the same file opened
//   anew each time, the first not counted), on one thread and on every processor in turn,
//   21 rounds: each figure the median with its interquartile range, and the ratio of the two
//   the median of the rounds' ratios.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "PeakMemory.h"
#include "Stats.h"
#include "photocd.h"

namespace {

using Clock = std::chrono::steady_clock;

// The picture into rows, which hold it; false on failure, which it names.
bool readPicture(const char* path, unsigned threads, uint8_t* rows, size_t size) {
  photocd_image* image = photocd_create();
  photocd_set_threads(image, threads);
  const photocd_layout layout{PHOTOCD_RGB, 8, 0, 3072 * 3};
  const bool ok = photocd_open_path(image, path) == PHOTOCD_OK &&
                  photocd_read_image_sized(image, rows, size, &layout) == PHOTOCD_OK;
  if (!ok) std::fprintf(stderr, "one_picture_bench: %s: %s\n", path, photocd_message(image));
  photocd_destroy(image);
  return ok;
}

double timed(const char* path, unsigned threads, std::vector<uint8_t>& rows) {
  const auto start = Clock::now();
  if (!readPicture(path, threads, rows.data(), rows.size())) std::exit(1);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  constexpr size_t kRows = size_t{3072} * 3 * 2048;
  if (argc == 4 && std::strcmp(argv[1], "fresh") == 0) {
    const size_t before = peakResident();
    auto* rows = static_cast<uint8_t*>(std::malloc(kRows));
    if (rows == nullptr || !readPicture(argv[2], static_cast<unsigned>(std::atoi(argv[3])), rows, kRows)) return 1;
    const size_t grown = peakResident() - before;
    std::printf("peak resident set grew %.2f MB for %.2f MB of rows: %.2fx\n", grown / 1e6, kRows / 1e6,
                static_cast<double>(grown) / kRows);
    std::free(rows);
    return 0;
  }
  if (argc != 3 || std::strcmp(argv[1], "warm") != 0) {
    std::fprintf(stderr, "usage: one_picture_bench fresh PAC THREADS | warm PAC\n");
    return 2;
  }
  std::vector<uint8_t> rows(kRows);
  timed(argv[2], 1, rows);
  timed(argv[2], 0, rows);
  std::vector<double> one, every, ratios;
  for (int round = 0; round < 21; ++round) {
    one.push_back(timed(argv[2], 1, rows));
    every.push_back(timed(argv[2], 0, rows));
    ratios.push_back(one.back() / every.back());
  }
  const Timing t1 = summarise(one), tn = summarise(every), r = summarise(ratios);
  std::printf("  a later 16Base picture, one thread        %6.2f ms [%.2f .. %.2f]  (goal <= 12 ms)\n", t1.median,
              t1.lowQuartile, t1.highQuartile);
  std::printf("  a later 16Base picture, every processor   %6.2f ms [%.2f .. %.2f]  (goal <= 5 ms)\n", tn.median,
              tn.lowQuartile, tn.highQuartile);
  std::printf("  one thread's time / every processor's     %6.2fx [%.2f .. %.2f]\n", r.median, r.lowQuartile,
              r.highQuartile);
  return 0;
}
