// The EDC, bytewise and folded alike, against a plain bit-at-a-time CRC, and the P and Q parity: a sector written with
// them checks clean, and errors the product code can place are mended wherever they lie.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "disc/SectorCodes.h"

namespace {

uint32_t bitwiseEdc(const uint8_t* data, size_t n) {
  uint32_t crc = 0;
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ ((crc & 1) ? 0xD8018001u : 0u);
  }
  return crc;
}

std::vector<uint8_t> randomSector(uint32_t seed, bool mode2) {
  std::mt19937 random(seed);
  std::vector<uint8_t> sector(disc::kRawSectorBytes);
  for (uint8_t& b : sector) b = static_cast<uint8_t>(random());
  disc::writeParity(sector.data(), mode2);
  return sector;
}

TEST(Edc, IsTheCrcOfTheFormat) {
  std::mt19937 random(7);
  std::vector<uint8_t> data(2100);
  for (uint8_t& b : data) b = static_cast<uint8_t>(random());
  for (size_t n : {0, 1, 7, 8, 9, 31, 32, 100, 128, 200, 2056, 2064, 2099}) EXPECT_EQ(disc::edc(data.data(), n), bitwiseEdc(data.data(), n)) << n;
}

TEST(Parity, AWrittenSectorChecksCleanAndItsHeaderCountsOnlyInMode1) {
  for (const bool mode2 : {false, true}) {
    std::vector<uint8_t> sector = randomSector(1, mode2);
    const std::vector<uint8_t> written = sector;
    EXPECT_TRUE(disc::correctByParity(sector.data(), mode2));
    EXPECT_TRUE(sector == written);
    // Mode 2's header is outside the codes: changing it changes no parity.
    sector[13] ^= 0x40;
    std::vector<uint8_t> again = sector;
    disc::writeParity(again.data(), mode2);
    EXPECT_EQ(std::memcmp(again.data() + 2076, written.data() + 2076, 276) == 0, mode2);
  }
}

TEST(Parity, MendsOneWrongByteAnywhereInTheCoveredBytes) {
  for (const bool mode2 : {false, true}) {
    const std::vector<uint8_t> written = randomSector(2, mode2);
    for (size_t at = mode2 ? 16 : 12; at < disc::kRawSectorBytes; at += 7) {
      std::vector<uint8_t> sector = written;
      sector[at] ^= static_cast<uint8_t>(at | 1);
      ASSERT_TRUE(disc::correctByParity(sector.data(), mode2)) << at;
      ASSERT_TRUE(sector == written) << at;
    }
  }
}

TEST(Parity, MendsWhatTheTwoCodesPlaceTogetherAndNotMore) {
  const std::vector<uint8_t> written = randomSector(3, true);
  // Two errors in one P column (words 43 apart): P cannot place them, Q mends each.
  std::vector<uint8_t> sector = written;
  sector[12 + 2 * 5] ^= 0x11;
  sector[12 + 2 * (5 + 43)] ^= 0x22;
  EXPECT_TRUE(disc::correctByParity(sector.data(), true));
  EXPECT_TRUE(sector == written);
  // A run of wrong bytes across many columns and diagonals is beyond them.
  sector = written;
  for (size_t at = 100; at < 400; ++at) sector[at] ^= 0x5A;
  EXPECT_FALSE(disc::correctByParity(sector.data(), true) && sector == written);
}

}  // namespace
