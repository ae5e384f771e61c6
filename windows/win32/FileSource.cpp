#include "FileSource.h"

FileSource::~FileSource() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

bool FileSource::failed() {
  systemError_ = GetLastError();
  return false;
}

pcd::Error FileSource::open(const char* path) {
  kind_ = pcd::FileKind::File;
  if (!path) {
    systemError_ = ERROR_INVALID_NAME;
    return pcd::Error::Unreadable;
  }
  file_ = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) {
    failed();
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) kind_ = pcd::FileKind::Folder;
    return pcd::Error::Unreadable;
  }
  // A pipe or a console (NUL, CON) would block the reader or give no size: only a file is read.
  if (const DWORD type = GetFileType(file_); type != FILE_TYPE_DISK) {
    kind_ = type == FILE_TYPE_PIPE ? pcd::FileKind::Fifo : pcd::FileKind::CharacterDevice;
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    systemError_ = ERROR_INVALID_FUNCTION;
    return pcd::Error::Unreadable;
  }
  LARGE_INTEGER length;
  if (!GetFileSizeEx(file_, &length) || length.QuadPart < 0) {
    failed();
    return pcd::Error::Unreadable;
  }
  size_ = static_cast<uint64_t>(length.QuadPart);
  return pcd::Error::Ok;
}

bool FileSource::read(uint64_t offset, void* dst, size_t n) {
  if (offset > size_ || n > size_ - offset) return false;
  // Seek, then read, rather than pass the offset in an OVERLAPPED: with one, Wine also posts
  // a completion for every read, a round trip to its server of 10-20 us each.
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(file_, at, nullptr, FILE_BEGIN)) return failed();
  auto* out = static_cast<uint8_t*>(dst);
  while (n > 0) {
    const DWORD chunk = n > MAXDWORD ? MAXDWORD : static_cast<DWORD>(n);
    DWORD got = 0;
    if (!ReadFile(file_, out, chunk, &got, nullptr)) return failed();
    if (got == 0) {
      // The file ended early: it shrank after it was opened.
      systemError_ = ERROR_HANDLE_EOF;
      return false;
    }
    out += got;
    n -= got;
  }
  return true;
}
