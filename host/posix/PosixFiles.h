#pragma once
// Files and folders by name through POSIX calls, for the native program. Names are bytes as
// the system has them: any of them works, letter case counts, and only / separates.
#include "Files.h"
#include "PosixDiscFiles.h"
#include "PosixFolders.h"

class PosixFiles final : public Files {
 public:
  const PathRules& pathRules() const override { return folders_.pathRules(); }
  // An existing file by its device and inode, so that every name of it (links included)
  // gives the same text; a missing one by its absolute path, "." and ".." taken out and its
  // folder's links resolved.
  std::string comparableName(const std::string& path) const override;
  // Every name a file system holds works; one too long fails when the file is made.
  std::string unusableName(const std::string&) const override { return {}; }
  bool exists(const std::string& path) const override;
  // Letter case counts: another spelling is another file.
  std::string otherSpelling(const std::string&) const override { return {}; }
  bool isFolder(const std::string& path) const override { return folders_.isFolder(path); }
  bool listFolder(const std::string& path, std::vector<std::string>& names) const override {
    return folders_.listFolder(path, names);
  }
  // True also when someone else made the folder meanwhile.
  bool makeFolder(const std::string& path, std::string& error) const override;
  bool readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                 std::string& error) const override;
  bool appendToFile(const std::string& path, const std::string& text, std::string& error) const override;
  std::unique_ptr<OutputFile> newOutputFile() const override;
  const disc::Files& discFiles() const override { return discFiles_; }

 private:
  const PosixFolders folders_;
  const PosixDiscFiles discFiles_;
};
