#pragma once
// What each output was written from, kept beside the outputs: a hidden file in each output
// folder (kSourceRecordName) with a line for each output written there, so that a resumed
// run skips only an output of the same picture converted with the same options and never
// takes one disc's IMG0001 for another's. Beside the outputs rather than inside them: BMP
// has no place for it, and the check then needs no reader of every format.
#include <map>
#include <mutex>
#include <string>

#include "Files.h"

constexpr char kSourceRecordName[] = ".pcd2bmp-sources";

struct OutputSource {
  std::string picture;  // SHA-256 of the input's bytes
  std::string options;  // what of the run's options shapes the output's bytes
  bool operator==(const OutputSource& other) const {
    return picture == other.picture && options == other.options;
  }
};

// The records of the run's output folders, each read when first asked for; safe on any
// thread.
class SourceRecords {
 public:
  explicit SourceRecords(const Files& files) : files_(files) {}

  // What output was last recorded as written from; false when its folder's record holds no
  // line for it (or there is no record).
  bool find(const std::string& output, OutputSource& source) const;
  // Adds output's line to its folder's record; false with the reason.
  bool add(const std::string& output, const OutputSource& source, std::string& error);

 private:
  using Folder = std::map<std::string, OutputSource>;  // by the output's last name
  // The record of output's folder, read when first asked for; name gets output's last name.
  Folder& folderOf(const std::string& output, std::string& record, std::string& name) const;

  const Files& files_;
  mutable std::mutex mutex_;
  mutable std::map<std::string, Folder> folders_;  // by the record's comparable name
};

// Why an existing output is not the one that source would write ("" when it is), for a
// resumed run's refusal.
std::string differentSource(const SourceRecords& records, const std::string& output, const OutputSource& source);

// The record's line for an output, its name last with '\' and line ends escaped.
std::string recordLine(const std::string& name, const OutputSource& source);
// Parses a record's text, later lines over earlier ones; lines it cannot read are left out.
std::map<std::string, OutputSource> parseRecord(const std::string& text);
