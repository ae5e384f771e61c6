// disc_write [--sectors 2352|2448|2336] [--mode1] [--form2 LBA]... OUT ISO@LBA...
// Writes the 2048-byte sectors of each ISO file as whole CD-ROM sectors into OUT, one
// session after the other, each from its LBA on: sync, the header's MSF, Mode 2 Form 1's
// subheader (data; end of record and of file on the last sector) or Mode 1, the EDC, P and
// Q parity; 2448-byte sectors add 96 bytes of empty subchannel, 2336-byte ones leave out
// sync and header. A sector named by --form2 is written as Form 2 (its first 2048 user
// bytes, 276 zeros, its EDC). For the tests' fixtures.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "disc/SectorCodes.h"

namespace {

constexpr uint8_t kSync[12] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};

uint8_t bcd(int value) { return static_cast<uint8_t>((value / 10) << 4 | (value % 10)); }

void putEdc(uint8_t* at, uint32_t edc) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(edc >> (8 * i));
}

// One whole sector of the user bytes at the LBA.
void makeSector(const uint8_t* user, long lba, bool mode1, bool form2, bool last, uint8_t* raw) {
  std::memset(raw, 0, disc::kRawSectorBytes);
  std::memcpy(raw, kSync, sizeof kSync);
  const long address = lba + 150;
  raw[12] = bcd(static_cast<int>(address / 75 / 60));
  raw[13] = bcd(static_cast<int>(address / 75 % 60));
  raw[14] = bcd(static_cast<int>(address % 75));
  raw[15] = mode1 ? 1 : 2;
  if (mode1) {
    std::memcpy(raw + 16, user, disc::kUserBytes);
    putEdc(raw + 2064, disc::edc(raw, 2064));
    disc::writeParity(raw, false);
    return;
  }
  const uint8_t submode = static_cast<uint8_t>(0x08 | (form2 ? 0x20 : 0) | (last ? 0x81 : 0));
  raw[18] = raw[22] = submode;
  std::memcpy(raw + 24, user, disc::kUserBytes);
  if (form2) {
    putEdc(raw + 2348, disc::edc(raw + 16, 2332));
    return;
  }
  putEdc(raw + 2072, disc::edc(raw + 16, 2056));
  disc::writeParity(raw, true);
}

int usage() {
  std::fprintf(stderr, "usage: disc_write [--sectors 2352|2448|2336] [--mode1] [--form2 LBA]... OUT ISO@LBA...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  long sectorSize = 2352;
  bool mode1 = false;
  std::set<long> form2;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    const std::string option = argv[i];
    if (option == "--mode1") {
      mode1 = true;
    } else if ((option == "--sectors" || option == "--form2") && i + 1 < argc) {
      const long value = std::strtol(argv[++i], nullptr, 10);
      if (option == "--form2") form2.insert(value);
      else sectorSize = value;
    } else {
      return usage();
    }
  }
  if (argc - i < 2 || (sectorSize != 2352 && sectorSize != 2448 && sectorSize != 2336) || (mode1 && sectorSize == 2336))
    return usage();
  FILE* out = std::fopen(argv[i], "wb");
  if (!out) {
    std::perror(argv[i]);
    return 1;
  }
  for (++i; i < argc; ++i) {
    const std::string input = argv[i];
    const size_t at = input.rfind('@');
    if (at == std::string::npos) return usage();
    long lba = std::strtol(input.c_str() + at + 1, nullptr, 10);
    FILE* in = std::fopen(input.substr(0, at).c_str(), "rb");
    if (!in) {
      std::perror(input.c_str());
      return 1;
    }
    std::vector<uint8_t> data;
    uint8_t block[disc::kUserBytes];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0) {
      std::memset(block + got, 0, sizeof block - got);
      data.insert(data.end(), block, block + sizeof block);
    }
    std::fclose(in);
    const size_t sectors = data.size() / disc::kUserBytes;
    uint8_t raw[2448] = {};
    for (size_t s = 0; s < sectors; ++s, ++lba) {
      makeSector(data.data() + s * disc::kUserBytes, lba, mode1, form2.count(lba) != 0, s + 1 == sectors, raw);
      const uint8_t* from = sectorSize == 2336 ? raw + 16 : raw;
      if (std::fwrite(from, 1, static_cast<size_t>(sectorSize), out) != static_cast<size_t>(sectorSize)) {
        std::perror(argv[1]);
        return 1;
      }
    }
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
