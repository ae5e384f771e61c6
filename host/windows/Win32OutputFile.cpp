#include "Win32OutputFile.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "CodePage.h"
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

// A file marked so is deleted when its last handle closes, also when the process ends
// without closing it (a second Ctrl-C, a SIGTERM or SIGKILL through Wine, a crash).
bool markForDeletion(HANDLE file, bool deleted) {
  FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(deleted)};
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                    sizeof disposition) != FALSE;
}

// Held shared while a temporary file is unmarked (from its creation to its mark, from its
// unmarking to its rename) and for good by endProcessLeavingNoTemporary, so that the
// process never ends by it with a temporary file unmarked.
std::shared_mutex& unmarkedGate() {
  static std::shared_mutex gate;
  return gate;
}

// Gives the open file the full path of name; replace allows an existing file of that name to go.
bool renameOpenFile(HANDLE file, const std::string& name, bool replace) {
  const std::wstring wide = toWide(name);
  const DWORD fullLength = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (fullLength == 0) return false;
  // FILE_RENAME_INFO ends in the first character of the name; the rest follows it.
  std::vector<uint8_t> block(sizeof(FILE_RENAME_INFO) + fullLength * sizeof(WCHAR));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(block.data());
  const DWORD written = GetFullPathNameW(wide.c_str(), fullLength, info->FileName, nullptr);
  if (written == 0 || written >= fullLength) return false;
  info->ReplaceIfExists = replace ? TRUE : FALSE;
  info->RootDirectory = nullptr;
  info->FileNameLength = written * sizeof(WCHAR);
  return SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(block.size())) != FALSE;
}

}  // namespace

void endProcessLeavingNoTemporary(UINT status) {
  unmarkedGate().lock();
  TerminateProcess(GetCurrentProcess(), status);
}

bool Win32OutputFile::create(const std::string& output, std::string& error) {
  discard();
  output_ = output;
  const std::string folder = folderOf(output);
  const std::wstring wideFolder = toWide(folder);
  // A new file under a name no other file in the folder has, created in one step. With 0
  // for the number, GetTempFileName would search the same way but then close the file it
  // made, and opening it again costs Wine's server two more round trips.
  DWORD failure = ERROR_FILE_EXISTS;
  for (UINT tries = 0; tries < 0x10000 && failure == ERROR_FILE_EXISTS; ++tries) {
    wchar_t temporary[MAX_PATH];
    if (GetTempFileNameW(wideFolder.c_str(), L"pcd", nextUnique(), temporary) == 0) {
      failure = GetLastError();
      break;
    }
    std::shared_lock<std::shared_mutex> gate(unmarkedGate());
    // DELETE access lets the file be marked for deletion and renamed through this handle.
    file_ = CreateFileW(temporary, GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) {
      failure = GetLastError();
      continue;
    }
    if (markForDeletion(file_, true)) return true;
    failure = GetLastError();
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    DeleteFileW(temporary);
    break;
  }
  error = "cannot create a file in " + folder + ": " + win32ErrorText(failure);
  return false;
}

bool Win32OutputFile::write(const void* data, size_t bytes, std::string& error) {
  const auto* at = static_cast<const char*>(data);
  while (bytes > 0) {
    const DWORD chunk = bytes > MAXDWORD ? MAXDWORD : static_cast<DWORD>(bytes);
    DWORD written = 0;
    if (!WriteFile(file_, at, chunk, &written, nullptr) || written == 0) {
      error = "cannot write " + output_ + ": " + lastErrorText();
      return false;
    }
    at += written;
    bytes -= written;
  }
  return true;
}

bool Win32OutputFile::commit(bool replace, std::string& error) {
  // Not flushed to disk first: that guards only against a system crash, which leaves the
  // input to convert again, and it cost more than the conversion itself. Renamed through
  // the open handle: reopening the file by name to rename it costs Wine's server three
  // more round trips, which all threads of a batch wait for in turn.
  {
    std::shared_lock<std::shared_mutex> gate(unmarkedGate());
    // Renamed while still marked where the file system allows it (Wine's does), so that
    // no moment is left in which a finished file is neither marked nor renamed; elsewhere
    // unmarked first. A process killed right after the rename leaves no output at all.
    const bool renamed = renameOpenFile(file_, output_, replace);
    if (!markForDeletion(file_, false) || (!renamed && !renameOpenFile(file_, output_, replace))) {
      error = "cannot write " + output_ + ": " + lastErrorText();
      markForDeletion(file_, true);
      return false;
    }
  }
  const bool closed = CloseHandle(file_) != FALSE;
  file_ = INVALID_HANDLE_VALUE;
  if (!closed) {
    error = "cannot write " + output_ + ": " + lastErrorText();
    return false;
  }
  return true;
}

void Win32OutputFile::discard() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);  // which deletes the marked file
  file_ = INVALID_HANDLE_VALUE;
}
