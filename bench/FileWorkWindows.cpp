/*
 * Reads the input through Win32 calls and leaves the output to Win32OutputFile, which is created
 * only after the input was read to its end.
 */
#include <windows.h>

#include "FileWork.h"
#include "Win32OutputFile.h"

const char kPathSeparator = '\\';

bool doFileWork(const std::string& inputPath, const std::string& outputPath,
                std::vector<char>& input, const std::vector<char>& output) {
  // Opened as our library opens an image pac; read to its end.
  const HANDLE file = CreateFileA(inputPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool readToEnd = false;
  // A successful read of 0 bytes marks the end of the file; a failed read leaves the loop with
  // readToEnd still false.
  for (DWORD got = 0; ReadFile(file, input.data(), static_cast<DWORD>(input.size()), &got, nullptr);) {
    if (got == 0) {
      readToEnd = true;
      break;
    }
  }
  CloseHandle(file);

  Win32OutputFile out;
  std::string error;
  return readToEnd && out.create(outputPath, error) && out.write(output.data(), output.size(), error) &&
         out.commit(false, error);
}
