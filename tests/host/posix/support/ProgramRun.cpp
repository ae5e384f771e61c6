/*
 * Forks and executes the program with its output going to files in a private folder, then reaps it
 * once, either in finish, which also collects the output, or in the destructor, which kills it
 * first.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

StartedProgram::StartedProgram(const std::vector<std::string>& args, const std::string& folder) {
  const std::string out = capture_ / "out", err = capture_ / "err";
  std::vector<std::string> line{PCD2BMP_PROGRAM};
  line.insert(line.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These point into line, which must not change until execv; everything that allocates is done
  // before the fork.
  for (std::string& arg : line) argv.push_back(&arg[0]);
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ != 0) return;
  // The child: only calls that are safe after a fork of a threaded process.
  const int in = open("/dev/null", O_RDONLY);
  const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The files are opened before chdir, so a relative capture path still resolves.
  if (in < 0 || outFile < 0 || errFile < 0 || chdir(folder.c_str()) != 0) _exit(126);
  dup2(in, 0);
  dup2(outFile, 1);
  dup2(errFile, 2);
  execv(argv[0], argv.data());
  _exit(127);
}

StartedProgram::~StartedProgram() {
  if (pid_ <= 0) return;
  // SIGKILL cannot be caught, so the wait that reaps the child does not hang on a handler.
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

ProgramRun StartedProgram::finish() {
  ProgramRun run;
  int status = 0;
  if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_)
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // The process is reaped and its number may be reused; the destructor must not signal it.
  pid_ = -1;
  run.out = readText(capture_ / "out");
  run.err = readText(capture_ / "err");
  return run;
}

ProgramRun runProgram(const std::vector<std::string>& args, const std::string& folder) {
  return StartedProgram(args, folder).finish();
}
