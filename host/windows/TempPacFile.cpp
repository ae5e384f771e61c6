/*
 * Copies a ByteSource into a new file chunk by chunk. path_ is the state the methods share: write
 * sets it once the file exists, and remove deletes that file and clears it. A failed write leaves
 * path_ empty, which means that no file is held.
 */
#include "TempPacFile.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "Win32Error.h"

namespace {

// Bytes copied at a time: a few reads of the disc image per picture.
constexpr size_t kChunk = 1 << 20;

}  // namespace

bool TempPacFile::write(pcd::ByteSource& bytes, std::string& error) {
  remove();
  char folder[MAX_PATH + 1], name[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof folder, folder);
  if (length == 0 || length > MAX_PATH || GetTempFileNameA(folder, "pcd", 0, name) == 0) {
    error = "no temporary file for the picture: " + win32ErrorText(GetLastError());
    return false;
  }
  // GetTempFileNameA with 0 has already created the file, so its path is kept before the open
  // below can fail.
  path_ = name;
  const HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = path_ + ": " + win32ErrorText(GetLastError());
    remove();
    return false;
  }
  std::vector<uint8_t> chunk(kChunk);
  bool written = true;
  for (uint64_t at = 0; at < bytes.size() && written;) {
    // 2.5 MiB goes as 1 MiB, 1 MiB and 0.5 MiB.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kChunk, bytes.size() - at));
    DWORD done = 0;
    if (!bytes.read(at, chunk.data(), n)) {
      error = "its disc image could not be read";
      written = false;
    } else if (!WriteFile(file, chunk.data(), static_cast<DWORD>(n), &done, nullptr) || done != n) {
      error = path_ + ": " + win32ErrorText(GetLastError());
      written = false;
    }
    at += n;
  }
  // Closed before remove, since the handle shares nothing and Windows would refuse the deletion.
  CloseHandle(file);
  if (!written) remove();
  return written;
}

void TempPacFile::remove() {
  if (path_.empty()) return;
  DeleteFileA(path_.c_str());
  path_.clear();
}
