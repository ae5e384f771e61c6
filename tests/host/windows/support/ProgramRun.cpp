/*
 * Starts a program with its input on NUL and its outputs going to two files, then waits for it and
 * reads them back. runHost() goes through runProgram(), which holds a StartedProgram for one run,
 * and hostRun() then takes the time out of the summary. With files the program never waits for a
 * reader, and outSoFar() can look at them while it runs. They lie in capture_, which is destroyed
 * only after the destructor has ended the process.
 */
#include "ProgramRun.h"

#include <regex>

#include "FileBytes.h"
#include "Product.h"

namespace {

// A child receives only handles marked inheritable, hence the TRUE. Sharing for reading lets
// outSoFar() open a file the child is still writing.
HANDLE inheritable(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Sets (or, for null, removes) an environment variable for the children started while the
// object lives.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    SetEnvironmentVariableA(name, value);
  }
  // Leaves the variable removed, whatever it held before.
  ~ScopedVariable() { SetEnvironmentVariableA(name_, nullptr); }

 private:
  const char* name_;
};

}  // namespace

std::string quoteArgument(const std::string& arg) {
  // An empty argument needs its quotes, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: doubled there, and the quote escaped.
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, '\\');
  return quoted + "\"";
}

StartedProgram::StartedProgram(const std::string& program, const std::vector<std::string>& args,
                               const std::string& workFolder, const char* resolution) {
  const HANDLE input = inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
  const HANDLE out = inheritable(capture_ / "out", GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE err = inheritable(capture_ / "err", GENERIC_WRITE, CREATE_ALWAYS);
  std::string commandLine = quoteArgument(program);
  for (const std::string& arg : args) commandLine += " " + quoteArgument(arg);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = out;
  startup.hStdError = err;
  // The child gets a copy of this process's environment when it is created, so the variable must
  // be set before the call and may go afterwards.
  const ScopedVariable level("PCDLIB_RESOLUTION", resolution);
  if (!CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                      workFolder.c_str(), &startup, &process_)) {
    // The null process handle tells finish() and the destructor that nothing was started.
    process_ = PROCESS_INFORMATION{};
    startError_ = "cannot start " + program;
  }
  // The child has inherited handles of its own, so these can be closed at once.
  CloseHandle(input);
  CloseHandle(out);
  CloseHandle(err);
}

StartedProgram::~StartedProgram() {
  if (!process_.hProcess) return;
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.hProcess, 1);
    // TerminateProcess returns before the process is gone, and until then its open output files
    // could keep capture_ from being deleted.
    WaitForSingleObject(process_.hProcess, INFINITE);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

std::string StartedProgram::outSoFar() const { return text(readBytes(capture_ / "out")); }

ProgramRun StartedProgram::finish() {
  ProgramRun run;
  if (process_.hProcess) {
    WaitForSingleObject(process_.hProcess, INFINITE);
    GetExitCodeProcess(process_.hProcess, &run.exitCode);
  } else {
    run.exitCode = ~DWORD{0};
    run.err = startError_;
  }
  run.out = text(readBytes(capture_ / "out"));
  run.err += text(readBytes(capture_ / "err"));
  return run;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& workFolder, const char* resolution) {
  return StartedProgram(program, args, workFolder, resolution).finish();
}

ProgramRun runHost(const std::vector<std::string>& args, const std::string& workFolder,
                   const char* resolution) {
  return hostRun(runProgram(programPath(), args, workFolder, resolution));
}

ProgramRun hostRun(ProgramRun run) {
  static const std::regex summaryTime(" (?:in|after) ([0-9]+\\.[0-9]{3} s)\n$");
  std::smatch found;
  if (std::regex_search(run.err, found, summaryTime)) {
    // The match points into run.err, so the time is copied out before the text is replaced.
    run.elapsed = found[1];
    run.err.replace(static_cast<size_t>(found.position(0)), static_cast<size_t>(found.length(0)), "\n");
  }
  return run;
}
