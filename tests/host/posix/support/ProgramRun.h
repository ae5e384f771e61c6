#pragma once
// The native pcd2bmp run in a folder, its outputs captured.
#include <sys/types.h>

#include <string>
#include <vector>

#include "TempFolder.h"

struct ProgramRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

// The program started with standard output and error going to files, for tests that act on
// it while it runs.
class StartedProgram {
 public:
  StartedProgram(const std::vector<std::string>& args, const std::string& folder);
  ~StartedProgram();  // ends the program if it still runs
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  pid_t pid() const { return pid_; }
  std::string outSoFar() const { return readText(capture_ / "out"); }
  ProgramRun finish();

 private:
  TempFolder capture_;
  pid_t pid_ = -1;
};

// The built program (PCD2BMP_PROGRAM) run to its end.
ProgramRun runProgram(const std::vector<std::string>& args, const std::string& folder);
