// The file work of a pcd2bmp batch without any decoding (FileWork.h), on as many threads as
// asked, each taking the next input as pcd2bmp's workers do. Built natively and for Windows,
// it shows how far the file system, and Wine under which the Windows build runs, let such a
// batch scale with threads.
// Usage: file_work_bench THREADS WIDTHxHEIGHT OUT_FOLDER INPUT...
// writes a BMP of that size per input and prints the batch's time in microseconds.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "FileWork.h"

namespace {

constexpr size_t kBmpHeaderBytes = 54;  // file and info headers
constexpr size_t kReadBytes = 256 << 10;

}  // namespace

int main(int argc, char** argv) {
  unsigned width = 0, height = 0;
  if (argc < 5 || std::atoi(argv[1]) < 1 || std::sscanf(argv[2], "%ux%u", &width, &height) != 2 || width % 4 != 0) {
    std::fprintf(stderr, "usage: file_work_bench THREADS WIDTHxHEIGHT OUT_FOLDER INPUT...  (width a multiple of 4)\n");
    return 2;
  }
  const unsigned threads = static_cast<unsigned>(std::atoi(argv[1]));
  const size_t bmpBytes = kBmpHeaderBytes + size_t{width} * height * 3;
  const std::string folder = argv[3];
  const std::vector<std::string> inputs(argv + 4, argv + argc);

  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      std::vector<char> input(kReadBytes), output(bmpBytes, 1);
      for (size_t i = next++; i < inputs.size(); i = next++) {
        const std::string outputPath = folder + kPathSeparator + "out" + std::to_string(i) + ".bmp";
        if (!doFileWork(inputs[i], outputPath, input, output)) failed = true;
      }
    });
  for (std::thread& worker : workers) worker.join();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (failed) {
    std::fprintf(stderr, "file_work_bench: a file could not be read or written\n");
    return 1;
  }
  std::printf("%lld\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()));
  return 0;
}
