// pcd2bmp for Windows: converts Photo CD image pacs through the PX31PCD.dil format module
// that sits beside the program.
#include <string>
#include <vector>

#include "CodePage.h"
#include "ModuleReader.h"
#include "Program.h"
#include "WicEncoders.h"
#include "Win32Files.h"
#include "WindowsProcess.h"

int wmain(int argc, wchar_t** argv) {
  Win32Files files;
  ModuleReader reader(files);
  WicEncoders encoders;
  WindowsProcess process;
  // The arguments come as UTF-16, whatever the code page; the converter takes them in the
  // process's code page, which the program's manifest makes UTF-8.
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string arg;
    if (!fromWide(argv[i], CP_ACP, arg)) {
      return usageError(process, "argument " + std::to_string(i) + " holds a character that code page " +
                                     std::to_string(GetACP()) + " lacks");
    }
    args.push_back(std::move(arg));
  }
  return runPcd2bmp(args, Platform{files, reader, encoders, process});
}
