#pragma once
// Runs a Windows program with arguments in a working folder and collects what it says.
#include <windows.h>

#include <string>
#include <vector>

#include "TempFolder.h"

struct ProgramRun {
  DWORD exitCode = 0;
  std::string out;
  std::string err;
  std::string elapsed;  // hostRun: the time its summary gave ("0.123 s"), taken out of err
};

// A program started with its standard output and error going to files, for tests that act
// on it while it runs. resolution, when given, is the PCDLIB_RESOLUTION the program sees.
class StartedProgram {
 public:
  StartedProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::string& workFolder, const char* resolution = nullptr);
  ~StartedProgram();  // ends the program if it still runs
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  HANDLE process() const { return process_.hProcess; }
  // What it has written to standard output so far.
  std::string outSoFar() const;
  // Waits for its end; the exit status and both outputs, byte for byte.
  ProgramRun finish();

 private:
  TempFolder capture_;
  PROCESS_INFORMATION process_{};
  std::string startError_;
};

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& workFolder, const char* resolution = nullptr);

// pcd2bmp.exe from the build, run to its end.
ProgramRun runHost(const std::vector<std::string>& args, const std::string& workFolder,
                   const char* resolution = nullptr);

// A run of pcd2bmp with the elapsed time of its summary line ("2 converted, 0 failed in
// 0.123 s", "... interrupted after 0.123 s") moved to elapsed, so that the rest of err
// compares exactly.
ProgramRun hostRun(ProgramRun run);

// One argument as the C runtime splits a command line back into argv.
std::string quoteArgument(const std::string& arg);
