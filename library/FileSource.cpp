#include "FileSource.h"

FileSource::~FileSource() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

pcd::Error FileSource::open(const char* path) {
  if (!path) return pcd::Error::Unreadable;
  file_ = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  LARGE_INTEGER length;
  if (file_ == INVALID_HANDLE_VALUE || !GetFileSizeEx(file_, &length) || length.QuadPart < 0)
    return pcd::Error::Unreadable;
  size_ = static_cast<uint64_t>(length.QuadPart);
  return pcd::Error::Ok;
}

bool FileSource::read(uint64_t offset, void* dst, size_t n) {
  if (offset > size_ || n > size_ - offset) return false;
  // Seek, then read, rather than pass the offset in an OVERLAPPED: with one, Wine also posts
  // a completion for every read, a round trip to its server of 10-20 us each.
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(file_, at, nullptr, FILE_BEGIN)) return false;
  auto* out = static_cast<uint8_t*>(dst);
  while (n > 0) {
    const DWORD chunk = n > MAXDWORD ? MAXDWORD : static_cast<DWORD>(n);
    DWORD got = 0;
    if (!ReadFile(file_, out, chunk, &got, nullptr) || got == 0) return false;
    out += got;
    n -= got;
  }
  return true;
}
