// make_samples DIR: writes the bundled sample image pacs into DIR, the same bytes each time.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "BundledSamples.h"

int main(int argc, char** argv) {
  // Exit status 2 means wrong usage, 1 a sample that could not be made or written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_samples DIR\n");
    return 2;
  }
  for (const BundledSample& sample : bundledSamples()) {
    std::vector<uint8_t> bytes;
    std::string error;
    const std::string path = std::string(argv[1]) + "/" + sample.fileName;
    if (!makeSample(sample, bytes, error)) {
      std::fprintf(stderr, "make_samples: %s: %s\n", sample.fileName, error.c_str());
      return 1;
    }
    // Binary mode keeps Windows from writing each 0x0A byte as 0x0D 0x0A. DIR must already exist,
    // since the stream does not create it.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // The flush forces out buffered bytes; a failed open or write shows here too.
    if (!out.flush()) {
      std::fprintf(stderr, "make_samples: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
