#include "OutputFile.h"

#include <atomic>

#include "Win32Error.h"

namespace {

std::string folderOf(const std::string& path) {
  const size_t separator = path.find_last_of("\\/:");
  if (separator == std::string::npos) return ".";
  // "C:name" is relative to C:'s current folder, "\name" to the drive's root.
  return path.substr(0, separator + 1);
}

std::string lastErrorText() { return win32ErrorText(GetLastError()); }

// Numbers for temporary names: a different one for every call in this process, starting from
// the tick count so that other processes writing to the same folder seldom meet them.
UINT nextUnique() {
  static std::atomic<UINT> next{GetTickCount()};
  UINT unique = 0;
  while (unique == 0) unique = next++ & 0xFFFF;  // only 16 bits make the name; 0 is no number
  return unique;
}

}  // namespace

bool fileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool OutputFile::create(const std::string& output, std::string& error) {
  discard();
  output_ = output;
  const std::string folder = folderOf(output);
  // A new file under a name no other file in the folder has, created in one step. With 0
  // for the number, GetTempFileName would search the same way but then close the file it
  // made, and opening it again costs Wine's server two more round trips.
  for (UINT tries = 0; tries < 0x10000; ++tries) {
    char temporary[MAX_PATH];
    if (GetTempFileNameA(folder.c_str(), "pcd", nextUnique(), temporary) == 0) break;
    file_ = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
    if (file_ != INVALID_HANDLE_VALUE) {
      temporary_ = temporary;
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  error = "cannot create a file in " + folder + ": " + lastErrorText();
  return false;
}

bool OutputFile::write(const void* data, size_t bytes, std::string& error) {
  const auto* at = static_cast<const char*>(data);
  while (bytes > 0) {
    const DWORD chunk = bytes > MAXDWORD ? MAXDWORD : static_cast<DWORD>(bytes);
    DWORD written = 0;
    if (!WriteFile(file_, at, chunk, &written, nullptr) || written == 0) {
      error = "cannot write " + temporary_ + ": " + lastErrorText();
      return false;
    }
    at += written;
    bytes -= written;
  }
  return true;
}

bool OutputFile::commit(bool replace, std::string& error) {
  // Not flushed to disk first: that guards only against a system crash, which leaves the
  // input to convert again, and it cost more than the conversion itself.
  const bool closed = CloseHandle(file_) != FALSE;
  file_ = INVALID_HANDLE_VALUE;
  if (!closed) {
    error = "cannot write " + temporary_ + ": " + lastErrorText();
    return false;
  }
  const DWORD flags = replace ? MOVEFILE_REPLACE_EXISTING : 0;
  if (!MoveFileExA(temporary_.c_str(), output_.c_str(), flags)) {
    error = "cannot write " + output_ + ": " + lastErrorText();
    return false;
  }
  temporary_.clear();
  return true;
}

void OutputFile::discard() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  if (!temporary_.empty()) DeleteFileA(temporary_.c_str());
  temporary_.clear();
}
