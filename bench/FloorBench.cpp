// B10's floor: what a fresh process that decodes one picture cannot avoid, without decoding
// it. It reads the whole file, as the decoder does, and writes a 16Base picture's rows (3072
// x 2048, three bytes a pixel) into a buffer it has just allocated, touching every page as
// the decoder's output does; scripts/bench times the whole process beside one_picture_bench's.
//
// floor_bench PAC
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: floor_bench PAC\n");
    return 2;
  }
  FILE* in = std::fopen(argv[1], "rb");
  if (in == nullptr) return 1;
  std::vector<uint8_t> file(size_t{8} << 20);
  const size_t bytes = std::fread(file.data(), 1, file.size(), in);
  std::fclose(in);
  constexpr size_t kRow = 3072 * 3, kRows = 2048;
  auto* rows = static_cast<uint8_t*>(std::malloc(kRow * kRows));
  if (rows == nullptr || bytes <= kRow) return 1;
  // Each row from the file's bytes, so that no store can be left out.
  for (size_t r = 0; r < kRows; ++r) std::memcpy(rows + r * kRow, file.data() + r * kRow % (bytes - kRow), kRow);
  uint32_t sum = 0;
  for (size_t k = 0; k < kRow * kRows; k += 4096) sum += rows[k];
  std::free(rows);
  return sum == 0xFFFFFFFF;  // never; keeps the rows from being optimised away
}
