/*
 * Checks and compares paths, and reads, lists, creates and appends through Win32 calls. Calls
 * share only the path rules and the separator, kept in function statics. Where the system's own
 * spelling of a name matters, the path goes through UTF-16 and comes back as UTF-8. Methods with
 * an error parameter give the reason for a failure there; the others show it by an empty or false
 * result.
 */
#include "Win32Files.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "CodePage.h"
#include "FileSource.h"
#include "Win32Error.h"
#include "Win32OutputFile.h"

namespace {

// Under Wine the names come from a Unix shell, where / separates.
char platformSeparator() {
  // Wine's ntdll exports wine_get_version and Windows' does not; looked up once.
  static const bool wine =
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
  return wine ? '/' : '\\';
}

// Names Windows gives its devices, in every folder and with any extension.
bool isDeviceName(std::string stem) {
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  // COM1 to COM9 and LPT1 to LPT9 match; COM0 and COM10 do not.
  return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
         stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

const PathRules& Win32Files::pathRules() const {
  static const PathRules rules{"\\/", true, platformSeparator()};
  return rules;
}

std::string Win32Files::unusableName(const std::string& path) const {
  const std::string name = path.substr(nameStartOf(path, pathRules()));
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return "a control character cannot be part of a Windows file name";
    // strchr would also match a zero character, but the test above has already caught it.
    if (std::strchr("<>:\"|?*", c)) return std::string("'") + c + "' cannot be part of a Windows file name";
  }
  if (!name.empty() && (name.back() == '.' || name.back() == ' '))
    return "a Windows file name cannot end in a dot or a space";
  // Cut at the first dot, so nul.tar.gz is tested as nul.
  if (isDeviceName(name.substr(0, name.find('.')))) return "a name Windows keeps for a device";
  return {};
}

bool Win32Files::exists(const std::string& path) const {
  // True for folders as well as files.
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string Win32Files::otherSpelling(const std::string& path) const {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW(toWide(path).c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return {};
  FindClose(search);
  std::string name;
  if (!fromWide(found.cFileName, CP_UTF8, name)) return {};
  return name == path.substr(nameStartOf(path, pathRules())) ? "" : name;
}

bool Win32Files::isFolder(const std::string& path) const {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, so the directory bit alone would make a missing path
  // a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Files::listFolder(const std::string& path, std::vector<std::string>& names) const {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  // Emptied only once the search has begun, so a failed call leaves names as they were.
  names.clear();
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return true;
}

bool Win32Files::makeFolder(const std::string& path, std::string& error) const {
  if (CreateDirectoryA(path.c_str(), nullptr)) return true;
  // Kept at once, since isFolder makes a system call that can replace it. A folder already there
  // counts as made; a file of that name does not.
  const DWORD failure = GetLastError();
  if (isFolder(path)) return true;
  error = win32ErrorText(failure);
  return false;
}

// Gives the full path in lower case: with C:\x as the current folder, a.txt and .\A.TXT both
// become c:\x\a.txt.
std::string Win32Files::comparableName(const std::string& path) const {
  const std::wstring wide = toWide(path);
  std::wstring result = wide;
  // Without a buffer the size includes the terminating zero, and with one the length does not: 5,
  // then 4 for C:\a. If either call fails, the path is only lowered, not resolved.
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size > 0) {
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), size, &full[0], nullptr);
    if (length > 0 && length < size) result = full.substr(0, length);
  }
  if (!result.empty()) CharLowerBuffW(&result[0], static_cast<DWORD>(result.size()));
  std::string narrow;
  // A name that does not convert back compares as it was given.
  return fromWide(result, CP_UTF8, narrow) ? narrow : path;
}

bool Win32Files::readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                           std::string& error) const {
  // Through the reader's own open, which refuses a pipe or a console rather than wait on it.
  FileSource file;
  const bool opened = file.open(path.c_str()) == pcd::Error::Ok;
  if (opened) {
    // 4096 bytes asked of a file of 10 leave 10 in data.
    data.resize(static_cast<size_t>(std::min<uint64_t>(bytes, file.size())));
    if (file.read(0, data.data(), data.size())) return true;
  }
  error = file.kind() != pcd::FileKind::File ? pcd::notAFileReason(file.kind()) : win32ErrorText(file.systemError());
  return false;
}

bool Win32Files::appendToFile(const std::string& path, const std::string& text, std::string& error) const {
  // OPEN_ALWAYS makes a missing file, and FILE_APPEND_DATA puts the text after what is there.
  const HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = win32ErrorText(GetLastError());
    return false;
  }
  DWORD wrote = 0;
  const bool written = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr) != FALSE &&
                       wrote == text.size();
  // Read before CloseHandle, which can replace it.
  const DWORD writeError = GetLastError();
  CloseHandle(file);
  if (written) return true;
  error = win32ErrorText(writeError);
  return false;
}

std::unique_ptr<OutputFile> Win32Files::newOutputFile() const { return std::make_unique<Win32OutputFile>(); }
