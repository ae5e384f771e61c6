// The writer's code tables on their own: optimal lengths within the limit, which residuals
// are kept when there is no room for all, and the rules every table must keep.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "CodeLengths.h"
#include "CodeTable.h"
#include "CodeRules.h"
#include "CodedWalk.h"

namespace {

using pcd::writer::buildCodeTables;
using pcd::writer::CodeTable;
using pcd::writer::Histogram;

uint64_t cost(const std::vector<uint64_t>& weights, const std::vector<uint8_t>& lengths) {
  uint64_t sum = 0;
  for (size_t i = 0; i < weights.size(); ++i) sum += weights[i] * lengths[i];
  return sum;
}

uint64_t room(const std::vector<uint8_t>& lengths, unsigned maxLength) {
  uint64_t sum = 0;
  for (const uint8_t l : lengths) sum += uint64_t{1} << (maxLength - l);
  return sum;
}

// The cheapest lengths of all, by trying every one.
uint64_t cheapestByTrying(const std::vector<uint64_t>& weights, unsigned maxLength, size_t reserved) {
  std::vector<uint8_t> lengths(weights.size(), 1);
  uint64_t best = UINT64_MAX;
  for (;;) {
    if (room(lengths, maxLength) + reserved <= (uint64_t{1} << maxLength)) best = std::min(best, cost(weights, lengths));
    size_t i = 0;
    while (i < lengths.size() && lengths[i] == maxLength) lengths[i++] = 1;
    if (i == lengths.size()) return best;
    ++lengths[i];
  }
}

TEST(CodeLengths, AsCheapAsAnyLengthsWithinTheLimitAndTheReservedRoom) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const unsigned maxLength = 3 + round % 3;
    const size_t n = 1 + random() % 6;
    const size_t reserved = random() % 4;
    if (n + reserved > (size_t{1} << maxLength)) continue;
    std::vector<uint64_t> weights(n);
    for (uint64_t& w : weights) w = random() % 3 == 0 ? 0 : random() % (round % 2 ? 1000 : 5);
    SCOPED_TRACE(testing::Message() << "round " << round << ", " << n << " symbols, limit " << maxLength
                                    << ", reserved " << reserved);
    const std::vector<uint8_t> lengths = pcd::writer::limitedCodeLengths(weights, maxLength, reserved);
    ASSERT_EQ(lengths.size(), n);
    for (const uint8_t l : lengths) {
      EXPECT_GE(l, 1);
      EXPECT_LE(l, maxLength);
    }
    EXPECT_LE(room(lengths, maxLength) + reserved, uint64_t{1} << maxLength);
    EXPECT_EQ(cost(weights, lengths), cheapestByTrying(weights, maxLength, reserved));
  }
}

// Fibonacci weights: an unlimited code would be one bit longer per symbol, 40 bits deep.
TEST(CodeLengths, SkewedWeightsStayWithinSixteenBits) {
  std::vector<uint64_t> weights = {1, 1};
  while (weights.size() < 40) weights.push_back(weights[weights.size() - 1] + weights[weights.size() - 2]);
  const std::vector<uint8_t> lengths = pcd::writer::limitedCodeLengths(weights, 16, 80);
  EXPECT_EQ(*std::max_element(lengths.begin(), lengths.end()), 16);
  EXPECT_LE(room(lengths, 16) + 80, 65536u);
}

// Lengths 2 .. 12 fill all of the word space below 0111 1111 1111 but a 12-bit word's room:
// the next 13-bit words are 0111 1111 1111 0 and, if nothing stopped it, 0111 1111 1111 1,
// twelve 1-bits that with a word starting with eleven would make 23.
TEST(CodeWords, NoWordEndsWithTwelveOnes) {
  std::vector<uint8_t> lengths;
  for (uint8_t l = 2; l <= 12; ++l) lengths.push_back(l);
  lengths.insert(lengths.end(), {13, 13, 14, 16});
  const std::vector<uint16_t> words = pcd::writer::placeCodeWords(lengths);
  ASSERT_EQ(words.size(), lengths.size());
  EXPECT_EQ(words[0], 0x0000);
  EXPECT_EQ(words[10], 0x7FE0);  // 0111 1111 1110
  EXPECT_EQ(words[11], 0x7FF0);  // 0111 1111 1111 0
  EXPECT_EQ(words[12], 0x8000);  // the word after it left out
  EXPECT_EQ(words[13], 0x8008);
  EXPECT_EQ(words[14], 0x800C);
}

// As many 8-bit words as leave the reserved room: the last is 1111 1110, never all 1s.
TEST(CodeWords, TheTopOfTheWordSpaceStaysFree) {
  const size_t n = (65536 - pcd::writer::kReservedWords) / 256;
  const std::vector<uint16_t> words = pcd::writer::placeCodeWords(std::vector<uint8_t>(n, 8));
  EXPECT_EQ(n, 255u);
  EXPECT_EQ(words.back(), 0xFE00);
}

int residualOf(unsigned byte) { return static_cast<int8_t>(static_cast<uint8_t>(byte)); }

Histogram histogramOf(const std::function<double(int)>& count) {
  Histogram h{};
  for (unsigned b = 0; b < 256; ++b) h[b] = static_cast<uint64_t>(std::llround(count(residualOf(b))));
  return h;
}

// Every rule of a written table, on the bytes the file holds, and the table's own answers
// against its entries.
void expectSound(const CodeTable& table) {
  std::vector<uint8_t> bytes(table.bytes());
  table.serialise(bytes.data());
  pcd::test::ParsedTable parsed;
  std::string error;
  ASSERT_TRUE(pcd::test::parseTable(bytes.data(), bytes.size(), parsed, error)) << error;
  pcd::test::expectCodeRules(parsed);
  std::vector<bool> kept(256, false);
  for (const auto& e : parsed.entries) {
    kept[static_cast<uint8_t>(e.residual)] = true;
    EXPECT_EQ(table.length(e.residual), e.length);
    EXPECT_EQ(table.bits(e.residual), uint32_t{e.code} >> (16 - e.length));
  }
  for (int r = -128; r < 128; ++r) {
    const int got = table.nearest(static_cast<int8_t>(r));
    ASSERT_TRUE(kept[static_cast<uint8_t>(got)]) << r;
    for (int other = -128; other < 128; ++other) {
      if (!kept[static_cast<uint8_t>(other)]) continue;
      const int closer = std::abs(other - r) - std::abs(got - r);
      EXPECT_TRUE(closer > 0 || (closer == 0 && std::abs(got) <= std::abs(other))) << r << " went to " << got;
    }
  }
}

double entropyBits(const Histogram& h) {
  double total = 0, bits = 0;
  for (const uint64_t c : h) total += static_cast<double>(c);
  for (const uint64_t c : h) {
    if (c > 0) bits -= static_cast<double>(c) * std::log2(static_cast<double>(c) / total);
  }
  return bits / total;
}

double meanLength(const CodeTable& table, const Histogram& h) {
  double total = 0, bits = 0;
  for (unsigned b = 0; b < 256; ++b) {
    total += static_cast<double>(h[b]);
    bits += static_cast<double>(h[b]) * table.length(static_cast<int8_t>(b));
  }
  return bits / total;
}

TEST(CodeTables, EveryShapeOfResidualsGivesASoundTable) {
  const struct {
    const char* label;
    std::function<double(int)> count;
  } kShapes[] = {
      {"every value alike", [](int) { return 1000.0; }},
      {"steep around zero", [](int r) { return 1e7 * std::pow(0.3, std::abs(r)); }},
      {"wide around zero", [](int r) { return 1e6 * std::pow(0.97, std::abs(r)); }},
      {"Fibonacci-like tail", [](int r) { return r >= 0 && r < 40 ? std::pow(1.618, 40 - r) : 0.0; }},
      {"one value, not zero", [](int r) { return r == 5 ? 1e6 : 0.0; }},
      {"zeros only", [](int r) { return r == 0 ? 1e6 : 0.0; }},
      {"none at all", [](int) { return 0.0; }},
      {"two far apart", [](int r) { return r == -128 || r == 127 ? 10.0 : 0.0; }},
  };
  for (const auto& shape : kShapes) {
    const Histogram h = histogramOf(shape.count);
    for (const size_t budget : {size_t{3}, size_t{40}, size_t{253}, size_t{767}}) {
      SCOPED_TRACE(testing::Message() << shape.label << ", " << budget << " entries");
      const std::vector<CodeTable> one = buildCodeTables({h}, budget);
      ASSERT_EQ(one.size(), 1u);
      EXPECT_LE(one[0].entries().size(), budget);
      expectSound(one[0]);
      const std::vector<CodeTable> three = buildCodeTables({h, h, histogramOf([](int r) { return r == 0; })}, budget);
      ASSERT_EQ(three.size(), 3u);
      EXPECT_LE(three[0].entries().size() + three[1].entries().size() + three[2].entries().size(), budget);
      for (const CodeTable& t : three) expectSound(t);
    }
  }
  // Near the entropy where nothing is left out and no word needs more than 16 bits.
  for (const auto& shape : {kShapes[0], kShapes[1], kShapes[2]}) {
    const Histogram h = histogramOf(shape.count);
    EXPECT_LE(meanLength(buildCodeTables({h}, 256)[0], h), entropyBits(h) + 1) << shape.label;
  }
}

// Counts over ten orders of magnitude on random subsets of the residuals: codes of every
// length from 1 to 16 bits in every arrangement, where a careless layout of the words lets
// runs of 1-bits meet.
TEST(CodeTables, RandomResidualCountsGiveSoundTables) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> exponent(0, 23);
  for (int round = 0; round < 200; ++round) {
    const unsigned present = 2 + random() % 254;
    std::vector<Histogram> histograms(1 + round % 3);
    for (Histogram& h : histograms) {
      h.fill(0);
      for (unsigned b = 0; b < 256; ++b) h[b] = random() % 256 < present ? std::llround(std::exp(exponent(random))) : 0;
    }
    SCOPED_TRACE(testing::Message() << "round " << round);
    const size_t budget = histograms.size() == 1 ? 253 : 767;
    for (const CodeTable& table : buildCodeTables(histograms, budget)) expectSound(table);
  }
}

TEST(CodeTables, LeaveOutTheRarestResidualsOfAllTablesAndClipToTheNearestKept) {
  // -2 (1) goes first and counts with -1, the nearer zero of its two neighbours; then 2 (2).
  const Histogram h = histogramOf([](int r) {
    const double counts[] = {100, 1, 50, 1000, 40, 2, 90};
    return r >= -3 && r <= 3 ? counts[r + 3] : 0.0;
  });
  const std::vector<CodeTable> one = buildCodeTables({h}, 5);
  std::vector<int> kept;
  for (const auto& e : one[0].entries()) kept.push_back(e.residual);
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<int>{-3, -1, 0, 1, 3}));
  EXPECT_EQ(one[0].nearest(-2), -1);
  EXPECT_EQ(one[0].nearest(2), 1);
  EXPECT_EQ(one[0].nearest(-128), -3);
  EXPECT_EQ(one[0].nearest(127), 3);

  // Across tables: 5 (1) in the first, then 7 (2) in the second; 6 has 101 by then. The
  // third keeps its 0 though it never occurs.
  Histogram first{}, second{}, third{};
  first[5] = 1;
  first[6] = 100;
  second[7] = 2;
  second[0] = 50;
  const std::vector<CodeTable> three = buildCodeTables({first, second, third}, 4);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0].entries().size(), 2u);
  EXPECT_EQ(three[0].nearest(5), 6);
  EXPECT_EQ(three[1].entries().size(), 1u);
  EXPECT_EQ(three[1].nearest(7), 0);
  ASSERT_EQ(three[2].entries().size(), 1u);
  EXPECT_EQ(three[2].entries()[0].residual, 0);
}

}  // namespace
