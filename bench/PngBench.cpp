// The native pcd2bmp's PNG encoding alone (its own writer over libdeflate) against libpng's
// default (zlib's default level, every filter tried row by row): the time and the bytes for
// each input's picture at the highest level it holds, decoded once beforehand.
// Usage: png_bench INPUT.pcd...
#include <png.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "OutputFile.h"
#include "PngWriter.h"
#include "Stats.h"
#include "pcd/ByteSource.h"
#include "pcd/Image.h"

namespace {

// Decodes each named file into rows in memory, then times two encoders on those same rows and
// prints one line comparing their median seconds and byte counts. Neither encoder writes a file:
// one hands its output to a CountingOutput and the other to a libpng write callback, and both only
// add up lengths. The encoders share one signature, so main runs them from a small table, and
// decoding stays outside the timed part. An input that cannot be decoded ends the run with status
// 1, after the results of the inputs before it have been printed.
constexpr int kRepetitions = 5;
constexpr uint32_t kRowsPerRead = 16;

// Counts the bytes the encoder hands over.
class CountingOutput final : public OutputFile {
 public:
  // Succeeds without opening anything, so no disk time enters the measurement.
  bool create(const std::string&, std::string&) override { return true; }
  bool write(const void*, size_t bytes, std::string&) override {
    written += bytes;
    return true;
  }
  bool commit(bool, std::string&) override { return true; }
  size_t written = 0;
};

// The rows hold stride * height bytes, and both encoders step through them by stride, so the four
// fields must be set together.
struct Picture {
  uint32_t width = 0, height = 0, stride = 0;
  std::vector<uint8_t> rows;  // top-down R, G, B, as the reader gives them to the PNG writer
};

bool decode(const char* path, Picture& picture) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  std::vector<uint8_t> bytes;
  uint8_t block[1 << 16];
  for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) bytes.insert(bytes.end(), block, block + got);
  std::fclose(file);
  pcd::MemorySource source(bytes.data(), bytes.size());
  pcd::Image image;
  if (image.open(source, pcd::Level::SixteenBase) != pcd::Error::Ok) return false;
  picture.width = image.width();
  picture.height = image.height();
  // Rounds the row of 3-byte pixels up to a multiple of 4: a width of 5 gives 15 bytes, (15 + 3) /
  // 4 * 4 = 16.
  picture.stride = (picture.width * 3 + 3) / 4 * 4;
  // The multiplication is done in size_t, and the zero fill leaves the padding bytes with a fixed
  // value.
  picture.rows.assign(size_t{picture.stride} * picture.height, 0);
  const pcd::Rect all{0, 0, static_cast<int16_t>(picture.height), static_cast<int16_t>(picture.width - 1)};
  return image.read(all, {pcd::RowOrder::TopDown, pcd::Channels::RGB, pcd::Depth::Bytes}, picture.rows.data(),
                    picture.stride) == pcd::Error::Ok;
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Encodes the picture strip by strip as pcd2bmp does; the seconds it took, and its bytes.
double encodeAsPcd2bmp(const Picture& picture, size_t& bytes) {
  // The clock starts before the writer is built, so its set-up and the copying of strips into it
  // count towards the time.
  const auto start = Clock::now();
  CountingOutput output;
  PngWriter writer(output, picture.width, picture.height, picture.stride, kRowsPerRead, pcd::Depth::Bytes,
                   ScanMetadata{});
  std::string error;
  bool done = writer.start(error);
  for (uint32_t row = 0; done && row < picture.height; row += kRowsPerRead) {
    // The last strip may be shorter: a height of 20 gives strips of 16 and 4 rows.
    const uint32_t count = std::min(kRowsPerRead, picture.height - row);
    const uint8_t* strip = picture.rows.data() + size_t{row} * picture.stride;
    std::copy(strip, strip + size_t{count} * picture.stride, writer.room());
    // The first failure clears done, which ends the loop and skips finish, so the error printed
    // below is the one that stopped the work.
    done = writer.take(count, error);
  }
  done = done && writer.finish(error);
  if (!done) std::fprintf(stderr, "png_bench: %s\n", error.c_str());
  bytes = output.written;
  return secondsSince(start);
}

// The io pointer is the caller's size_t, set by png_set_write_fn, so the count must be zeroed
// before writing starts.
void countBytes(png_structp png, png_bytep, size_t count) { *static_cast<size_t*>(png_get_io_ptr(png)) += count; }
void flushNothing(png_structp) {}

// The same picture through libpng with its defaults.
double encodeByLibpng(const Picture& picture, size_t& bytes) {
  const auto start = Clock::now();
  bytes = 0;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a non-zero value, which takes the failure
  // branch; both branches then reach the destroy call below.
  if (setjmp(png_jmpbuf(png))) {
    std::fprintf(stderr, "png_bench: libpng failed\n");
  } else {
    // A flush function is given because with a null one libpng falls back on its own, which takes
    // the io pointer for a FILE.
    png_set_write_fn(png, &bytes, countBytes, flushNothing);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < picture.height; ++y) png_write_row(png, picture.rows.data() + size_t{y} * picture.stride);
    png_write_end(png, info);
  }
  png_destroy_write_struct(&png, &info);
  return secondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: png_bench INPUT.pcd...\n");
    return 2;
  }
  // The order matters to the report, which divides the second entry's time by the first's.
  const struct {
    const char* name;
    double (*encode)(const Picture&, size_t&);
  } kinds[] = {{"pcd2bmp's", encodeAsPcd2bmp}, {"libpng's default", encodeByLibpng}};
  for (int i = 1; i < argc; ++i) {
    Picture picture;
    if (!decode(argv[i], picture)) {
      std::fprintf(stderr, "png_bench: cannot decode %s\n", argv[i]);
      return 1;
    }
    size_t bytes[2] = {};
    double seconds[2] = {};
    for (int k = 0; k < 2; ++k) {
      std::vector<double> samples;
      // Each run overwrites the byte count, so the last one's is reported, while the time is the
      // median of all the runs.
      for (int r = 0; r < kRepetitions; ++r) samples.push_back(kinds[k].encode(picture, bytes[k]));
      seconds[k] = summarise(samples).median;
    }
    // Above 1x means that the first encoder was faster; a negative percentage means that it wrote
    // fewer bytes, as 95 against 100 gives -5.0 %.
    std::printf("  %s, %u x %u: %s %.3f s %zu bytes; %s %.3f s %zu bytes; %.2fx as fast, %+.1f %% bytes\n",
                argv[i], picture.width, picture.height, kinds[0].name, seconds[0], bytes[0], kinds[1].name,
                seconds[1], bytes[1], seconds[1] / seconds[0], 100.0 * (double(bytes[0]) / bytes[1] - 1));
  }
  return 0;
}
