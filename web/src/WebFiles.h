#pragma once
// The converter's files in one of the page's workers: the user's, mounted in the worker's
// file system from the browser's file objects, read as POSIX files; each output kept in
// memory and handed whole to the worker's script once committed, which passes it on to the
// page. Nothing is written to the worker's file system, so no output exists before its job.
#include "ForwardedFiles.h"
#include "PosixFiles.h"

// The POSIX files, made before the forwarding base that refers to them.
struct WorkerPosixFiles {
  PosixFiles posix;
};

class WebFiles final : private WorkerPosixFiles, public ForwardedFiles {
 public:
  WebFiles() : ForwardedFiles(posix) {}

  // The outputs' folders are names in the page's ZIP or the folder the user picks.
  bool makeFolder(const std::string&, std::string&) const override { return true; }
  // The record of outputs' sources, which lets a later run skip them, lives beside outputs on
  // a disk; the page's outputs go to a ZIP or a picked folder and each run starts afresh, so
  // there is no record to keep.
  bool appendToFile(const std::string&, const std::string&, std::string&) const override { return true; }
  std::unique_ptr<OutputFile> newOutputFile() const override;
};
