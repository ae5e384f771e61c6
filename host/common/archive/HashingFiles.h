#pragma once
// The platform's files, each output hashed as it is written: its SHA-256 known once it is
// committed, for the manifest, with no second read of it.
#include <map>
#include <mutex>
#include <string>

#include "Files.h"

class HashingFiles final : public Files {
 public:
  explicit HashingFiles(const Files& files) : files_(files) {}

  // The SHA-256 of the output committed under that name; "" for none. size gets its bytes.
  std::string digestOf(const std::string& output) const;
  std::string digestOf(const std::string& output, uint64_t& size) const;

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
  std::unique_ptr<OutputFile> newOutputFile() const override;
  const disc::Files& discFiles() const override { return files_.discFiles(); }

 private:
  class Output;

  const Files& files_;
  mutable std::mutex mutex_;
  struct Written {
    std::string digest;
    uint64_t size = 0;
  };
  mutable std::map<std::string, Written> written_;  // by output name
};
