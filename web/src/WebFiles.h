#pragma once
// The converter's files in one of the page's workers: the user's, mounted in the worker's
// file system from the browser's file objects, read as POSIX files; each output kept in
// memory and handed whole to the worker's script once committed, which passes it on to the
// page. Nothing is written to the worker's file system, so no output exists before its job.
#include "Files.h"
#include "PosixFiles.h"

class WebFiles final : public Files {
 public:
  const PathRules& pathRules() const override { return files_.pathRules(); }
  std::string comparableName(const std::string& path) const override { return files_.comparableName(path); }
  std::string unusableName(const std::string& path) const override { return files_.unusableName(path); }
  bool exists(const std::string& path) const override { return files_.exists(path); }
  std::string otherSpelling(const std::string& path) const override { return files_.otherSpelling(path); }
  bool isFolder(const std::string& path) const override { return files_.isFolder(path); }
  bool listFolder(const std::string& path, std::vector<std::string>& names) const override {
    return files_.listFolder(path, names);
  }
  // The outputs' folders are names in the page's ZIP or the folder the user picks.
  bool makeFolder(const std::string&, std::string&) const override { return true; }
  bool readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                 std::string& error) const override {
    return files_.readStart(path, bytes, data, error);
  }
  // The record of outputs' sources, which lets a later run skip them, lives beside outputs on
  // a disk; the page's outputs go to a ZIP or a picked folder and each run starts afresh, so
  // there is no record to keep.
  bool appendToFile(const std::string&, const std::string&, std::string&) const override { return true; }
  std::unique_ptr<OutputFile> newOutputFile() const override;
  const disc::Files& discFiles() const override { return files_.discFiles(); }

 private:
  PosixFiles files_;
};
