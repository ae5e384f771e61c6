#pragma once
// pcd2bmp's exit statuses, as documented in its usage text, its manual page and the converting guide.
enum ExitCode : int {
  kExitOk = 0,        // every file converted or skipped (or described, with --info)
  kExitFailed = 1,    // at least one file failed; the others were still converted
  kExitUsage = 2,     // the command line was wrong; nothing was done
  kExitNoModule = 3,  // the Windows program: PX31PCD.dil could not be loaded or lacks an export
  kExitInterrupted = 130,  // stopped by Ctrl-C (128 + SIGINT, as Unix shells report it)
};
