// pcd2bmp for Linux and other POSIX systems: converts Photo CD image pacs through the
// decoder core linked in.
#include <signal.h>

#include <string>
#include <vector>

#include "CoreReader.h"
#include "PosixEncoders.h"
#include "PosixFiles.h"
#include "PosixProcess.h"
#include "Program.h"

int main(int argc, char** argv) {
  // A reader of standard output that goes away (| head) ends the writing, not the program,
  // which would leave its temporary files.
  signal(SIGPIPE, SIG_IGN);
  PosixFiles files;
  CoreReader reader;
  PosixEncoders encoders;
  PosixProcess process;
  return runPcd2bmp(std::vector<std::string>(argv + 1, argv + argc), Platform{files, reader, encoders, process});
}
