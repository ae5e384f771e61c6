/*
 * Hashes a file held whole in memory, and refuses one above the caller's limit.
 */
#include "FileDigest.h"

#include <vector>

#include "Sha256.h"

bool digestOfFile(const Files& files, const std::string& path, uint64_t limit, std::string& digest,
                  std::string& error) {
  std::vector<uint8_t> bytes;
  // Asking for limit + 1 bytes tells a file of exactly limit bytes from a longer one.
  if (!files.readStart(path, static_cast<size_t>(limit + 1), bytes, error)) return false;
  if (bytes.size() > limit) {
    error = "more than " + std::to_string(limit) + " bytes";
    return false;
  }
  hash::Sha256 sha;
  sha.update(bytes.data(), bytes.size());
  digest = sha.hex();
  return true;
}
