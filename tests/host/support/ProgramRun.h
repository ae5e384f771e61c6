#pragma once
// Runs a Windows program with arguments in a working folder and collects what it says,
// with its CR LF line ends as LF.
#include <windows.h>

#include <string>
#include <vector>

struct ProgramRun {
  DWORD exitCode = 0;
  std::string out;
  std::string err;
  std::string elapsed;  // runHost: the time its summary gave ("0.123 s"), taken out of err
};

// resolution, when given, is the PCDLIB_RESOLUTION the program sees.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& workFolder, const char* resolution = nullptr);

// pcd2bmp.exe from the build. The elapsed time of its summary line ("2 converted, 0 failed
// in 0.123 s") moves to elapsed, so that the rest of err compares exactly.
ProgramRun runHost(const std::vector<std::string>& args, const std::string& workFolder,
                   const char* resolution = nullptr);

// One argument as the C runtime splits a command line back into argv.
std::string quoteArgument(const std::string& arg);
