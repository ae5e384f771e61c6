#pragma once
// Files that pass every call on to other files: the base of the files that change a call or
// two of the system's (outputs hashed as written, a picture's first bytes from its disc image,
// the page's outputs kept in memory), which override only those.
#include "Files.h"

class ForwardedFiles : public Files {
 public:
  explicit ForwardedFiles(const Files& files) : files_(files) {}

  const PathRules& pathRules() const override { return files_.pathRules(); }
  std::string comparableName(const std::string& path) const override { return files_.comparableName(path); }
  std::string unusableName(const std::string& path) const override { return files_.unusableName(path); }
  bool exists(const std::string& path) const override { return files_.exists(path); }
  std::string otherSpelling(const std::string& path) const override { return files_.otherSpelling(path); }
  bool isFolder(const std::string& path) const override { return files_.isFolder(path); }
  bool listFolder(const std::string& path, std::vector<std::string>& names) const override {
    return files_.listFolder(path, names);
  }
  bool makeFolder(const std::string& path, std::string& error) const override { return files_.makeFolder(path, error); }
  bool readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                 std::string& error) const override {
    return files_.readStart(path, bytes, data, error);
  }
  bool appendToFile(const std::string& path, const std::string& text, std::string& error) const override {
    return files_.appendToFile(path, text, error);
  }
  std::unique_ptr<OutputFile> newOutputFile() const override { return files_.newOutputFile(); }
  const disc::Files& discFiles() const override { return files_.discFiles(); }

 protected:
  const Files& files_;
};
