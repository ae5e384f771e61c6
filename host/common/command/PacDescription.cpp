/*
 * Turns the header of one image pac into indented lines of words, and names a level from its pixel
 * size. describePac writes a fixed set of lines first, passing coded fields to helpers that print
 * the number with its meaning in brackets, then appends whatever scanFacts reports beyond them.
 * The list of stored levels is cut from the front of kLevels, so it is right only while that table
 * keeps its order. A code without a meaning still gives a line.
 */
#include "PacDescription.h"

#include "ScanFacts.h"
#include "UtcTime.h"

#include <cstdio>
#include <set>

#include "pcd/Level.h"

namespace {

// The levels from the smallest.
constexpr pcd::Level kLevels[] = {pcd::Level::BaseOver16, pcd::Level::BaseOver4, pcd::Level::Base,
                                  pcd::Level::FourBase, pcd::Level::SixteenBase};

std::string withCode(unsigned code, const char* meaning) {
  return std::to_string(code) + " (" + meaning + ")";
}

std::string orientation(uint8_t rotation) {
  constexpr const char* kMeanings[] = {
      "upright as stored", "shown turned 90 degrees counter-clockwise",
      "shown turned 180 degrees", "shown turned 90 degrees clockwise"};
  // The mask keeps the index within the four entries, while the number shown is the whole value: 1
  // gives "1 (shown turned 90 degrees counter-clockwise)".
  return withCode(rotation, kMeanings[rotation & 3]);
}

// The three uncompressed levels are always stored; the attribute byte names the highest.
std::string levelsStored(pcd::Highest highest) {
  // How many entries of kLevels to name from the front: FourBase gives 4. Unknown falls to 3 and
  // gets the extra words below.
  const size_t stored = highest == pcd::Highest::SixteenBase ? 5 : highest == pcd::Highest::FourBase ? 4 : 3;
  std::string levels = pcd::levelName(kLevels[0]);
  for (size_t i = 1; i < stored; ++i) levels += std::string(", ") + pcd::levelName(kLevels[i]);
  if (highest == pcd::Highest::Unknown) levels += ", and higher ones by a code that has no meaning (3)";
  return levels;
}

std::string compressionClass(uint8_t code) {
  constexpr const char* kMeanings[] = {
      "35 mm film and photographic prints", "large-format film",
      "text and graphics, high resolution", "text and graphics, high dynamic range"};
  // These codes start at 1, hence the shift: 4 names the last entry, while 0 and 5 are unknown.
  return code >= 1 && code <= 4 ? withCode(code, kMeanings[code - 1]) : withCode(code, "unknown");
}

std::string medium(pcd::Medium medium) {
  constexpr const char* kMeanings[] = {
      "colour negative", "colour reversal", "colour hard copy", "thermal hard copy",
      "black-and-white negative", "black-and-white reversal", "black-and-white hard copy",
      "internegative", "synthetic"};
  const auto code = static_cast<unsigned>(medium);
  // These codes start at 0, so the table's size is the first unknown one: 8 is synthetic, 9 is
  // unknown.
  return code < std::size(kMeanings) ? withCode(code, kMeanings[code]) : withCode(code, "unknown");
}

std::string text(const char* field) { return field[0] ? field : "(none)"; }

}  // namespace

std::string levelOfSize(uint32_t width, uint32_t height) {
  for (size_t i = 0; i < std::size(kLevels); ++i) {
    const pcd::LevelSize size = pcd::levelSize(kLevels[i]);
    if ((width == size.width && height == size.height) || (width == size.height && height == size.width))
      return pcd::levelName(kLevels[i]);
  }
  return "unknown";
}

std::vector<std::string> describePac(const pcd::PacInfo& info, const std::string& presentedLevel) {
  std::vector<std::string> lines = {
      "  orientation: " + orientation(info.rotation),
      "  levels stored: " + levelsStored(info.highest),
      "  level presented: " + presentedLevel,
      "  class: " + compressionClass(info.compressionClass),
      "  medium: " + medium(info.medium),
      "  created: " + isoTime(info.created),
      "  modified: " + isoTime(info.modified),
      "  product type: " + text(info.productType),
      "  scanner vendor: " + text(info.scannerVendor),
      "  scanner product: " + text(info.scannerProduct),
      "  format version: " + std::to_string(info.versionMajor) + "." + std::to_string(info.versionMinor),
  };
  // The rest of the header's facts, each by its words.
  static const std::set<std::string> kShown = {"format_version", "orientation", "highest_level", "compression_class",
                                               "medium", "created", "modified", "product_type", "scanner_vendor",
                                               "scanner_product"};
  for (const ScanFact& fact : scanFacts(info)) {
    // A fact whose key is not in kShown gets a line of its own, so a fact given a fixed line above
    // needs its key in the set, or it appears twice.
    if (!kShown.count(fact.key)) lines.push_back(std::string("  ") + fact.label + ": " + text(fact.value.c_str()));
  }
  return lines;
}
