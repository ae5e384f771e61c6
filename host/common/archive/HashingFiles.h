#pragma once
// The platform's files, each output hashed as it is written: its SHA-256 known once it is
// committed, for the manifest, with no second read of it.
#include <map>
#include <mutex>
#include <string>

#include "ForwardedFiles.h"

class HashingFiles final : public ForwardedFiles {
 public:
  explicit HashingFiles(const Files& files) : ForwardedFiles(files) {}

  // The SHA-256 of the output committed under that name; "" for none. size gets its bytes.
  std::string digestOf(const std::string& output) const;
  std::string digestOf(const std::string& output, uint64_t& size) const;

  std::unique_ptr<OutputFile> newOutputFile() const override;

 private:
  class Output;

  mutable std::mutex mutex_;
  struct Written {
    std::string digest;
    uint64_t size = 0;
  };
  mutable std::map<std::string, Written> written_;  // by output name
};
