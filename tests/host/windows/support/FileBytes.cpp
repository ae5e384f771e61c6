/*
 * Reads and writes whole files in binary mode, so that line ends and all other bytes pass
 * unchanged.
 */
#include "FileBytes.h"

#include <windows.h>

#include <fstream>
#include <iterator>

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

bool pathExists(const std::string& path) {
  // True for a folder as well, since only the attributes are asked for.
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
