#pragma once
// A file system in memory, by the path rules of either program: folders, files and their
// bytes, outputs written to a temporary and committed by name. Names are compared as given,
// or without regard to letter case, as Windows does; a name holding '*' is one the system
// cannot make. Safe on any thread.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Files.h"

class MemoryFiles final : public Files {
 public:
  // POSIX rules: / alone separates, letter case counts. Windows rules: \ and /, drives,
  // letter case ignored.
  enum class Rules { Posix, Windows };
  explicit MemoryFiles(Rules rules = Rules::Posix);

  // Adds the file (or folder) and the folders above it.
  void addFile(const std::string& path, const std::vector<uint8_t>& bytes = {});
  void addFolder(const std::string& path);
  void remove(const std::string& path);
  // The file's bytes; empty for none.
  std::vector<uint8_t> bytes(const std::string& path) const;
  // Every file's path, in order.
  std::vector<std::string> filePaths() const;
  // Outputs created and neither committed nor discarded yet.
  size_t openOutputs() const { return openOutputs_; }
  // The paths whose start was read by readStart, each time it was.
  const std::vector<std::string>& startsRead() const { return startsRead_; }

  const PathRules& pathRules() const override { return rules_; }
  std::string comparableName(const std::string& path) const override;
  std::string unusableName(const std::string& path) const override;
  bool exists(const std::string& path) const override;
  std::string otherSpelling(const std::string& path) const override;
  bool isFolder(const std::string& path) const override;
  bool listFolder(const std::string& path, std::vector<std::string>& names) const override;
  bool makeFolder(const std::string& path, std::string& error) const override;
  bool readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                 std::string& error) const override;
  bool appendToFile(const std::string& path, const std::string& text, std::string& error) const override;
  std::unique_ptr<OutputFile> newOutputFile() const override;
  // Disc images' files from the same memory.
  const disc::Files& discFiles() const override { return discFiles_; }

 private:
  class Output;
  class DiscFiles final : public disc::Files {
   public:
    explicit DiscFiles(const MemoryFiles& files) : files_(files) {}
    std::unique_ptr<pcd::ByteSource> open(const std::string& path, std::string& error) const override;
    bool listFolder(const std::string& folder, std::vector<std::string>& names) const override {
      return files_.listFolder(folder.empty() ? "." : folder, names);
    }

   private:
    const MemoryFiles& files_;
  };
  // The path as stored: separators as /, none at the end, in one case where case is ignored.
  std::string key(const std::string& path) const;
  std::string parentKey(const std::string& key) const;
  std::string trimmed(std::string path) const;  // without separators at its end

  PathRules rules_;
  bool caseBlind_;
  // By key: each file's last name as spelled and its bytes; each folder's last name.
  mutable std::map<std::string, std::pair<std::string, std::vector<uint8_t>>> files_;
  mutable std::map<std::string, std::string> folders_;
  mutable size_t openOutputs_ = 0;
  mutable std::vector<std::string> startsRead_;
  // The batch's threads read, write and record at once.
  mutable std::recursive_mutex mutex_;
  const DiscFiles discFiles_{*this};
};
