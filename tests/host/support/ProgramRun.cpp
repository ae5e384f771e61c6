/*
 * Starts a Windows program with its standard handles on files in a temporary folder, waits without
 * a time limit, and returns the exit code and both outputs. The arguments are joined into one
 * command line, each quoted so that the C runtime splits them back unchanged. runHost builds on
 * runProgram for the built program and takes the varying time out of the summary. The resolution
 * passes through this process's own environment, so runs on several threads at once would see each
 * other's value.
 */
#include "ProgramRun.h"

#include <regex>

#include "Files.h"
#include "Product.h"
#include "TempFolder.h"

namespace {

HANDLE inheritable(const std::string& path, DWORD access, DWORD disposition) {
  // TRUE makes the handle inheritable; without it the child could not use it as a standard handle.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The program writes in text mode: its line ends are CR LF.
std::string text(const std::vector<uint8_t>& bytes) {
  // Only a CR directly before an LF is dropped; a lone CR stays and shows up in comparisons.
  std::string lines;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
      lines += static_cast<char>(bytes[i]);
  return lines;
}

// Sets (or, for null, removes) an environment variable for the children started while the
// object lives.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    SetEnvironmentVariableA(name, value);
  }
  // The variable is removed, not put back to a value it had before. name_ is a bare pointer, so
  // the name must outlive the object.
  ~ScopedVariable() { SetEnvironmentVariableA(name_, nullptr); }

 private:
  const char* name_;
};

}  // namespace

std::string quoteArgument(const std::string& arg) {
  // An empty argument needs quotes, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string quoted = "\"";
  // Backslashes are held back until the next character shows whether to double them. For a\"b the
  // one before the quote becomes 2 * 1 + 1 = 3, giving "a\\\"b".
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

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& workFolder, const char* resolution) {
  ProgramRun run;
  TempFolder capture;
  const HANDLE input = inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
  const HANDLE out = inheritable(capture / "out", GENERIC_WRITE, CREATE_ALWAYS);
  const HANDLE err = inheritable(capture / "err", GENERIC_WRITE, CREATE_ALWAYS);
  std::string commandLine = quoteArgument(program);
  for (const std::string& arg : args) commandLine += " " + quoteArgument(arg);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  // The child inherits the environment as it is at CreateProcessA, so this must be set before the
  // call.
  const ScopedVariable level("PCDLIB_RESOLUTION", resolution);
  if (CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                     workFolder.c_str(), &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    // All bits set, 4294967295, marks a program that never started; the message stays in err
    // because the captured text is appended to it.
    run.exitCode = ~DWORD{0};
    run.err = "cannot start " + program;
  }
  CloseHandle(input);
  CloseHandle(out);
  CloseHandle(err);
  run.out = text(readBytes(capture / "out"));
  run.err += text(readBytes(capture / "err"));
  return run;
}

ProgramRun runHost(const std::vector<std::string>& args, const std::string& workFolder,
                   const char* resolution) {
  ProgramRun run = runProgram(programPath(), args, workFolder, resolution);
  static const std::regex summaryTime(" in ([0-9]+\\.[0-9]{3} s)\n$");
  std::smatch found;
  if (std::regex_search(run.err, found, summaryTime)) {
    // found refers into run.err, so the time is copied out before the replacement changes that
    // string. The match took the final line end with it, hence the "\n" put back.
    run.elapsed = found[1];
    run.err.replace(static_cast<size_t>(found.position(0)), static_cast<size_t>(found.length(0)), "\n");
  }
  return run;
}
