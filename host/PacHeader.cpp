/*
 * Reads the start of an image pac into memory and lets the decoder core interpret it, returning
 * either the system's or the core's text for a failure.
 */
#include "PacHeader.h"

#include <windows.h>

#include "Win32Error.h"
#include "pcd/byte_source.h"
#include "pcd/layout.h"

std::string readPacHeader(const std::string& path, pcd::ImageInfo& info) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return win32ErrorText(GetLastError());
  uint8_t header[pcd::layout::kHeaderBytes];
  DWORD got = 0;
  const bool read = ReadFile(file, header, sizeof header, &got, nullptr) != FALSE;
  // Saved before CloseHandle, which may change the thread's last error. The value means something
  // only when the read failed.
  const DWORD readError = GetLastError();
  CloseHandle(file);
  if (!read) return win32ErrorText(readError);
  // A file shorter than the header is read whole, and the core says what it lacks.
  pcd::MemorySource source(header, got);
  const pcd::Error error = pcd::readInfo(source, info);
  return error == pcd::Error::Ok ? "" : pcd::errorText(error);
}
