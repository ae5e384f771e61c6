/*
 * Keeps, in one text file per output folder, which picture and options each output was made from.
 * Adding a source appends a line to the file and then updates the copy in memory; a lookup reads
 * that copy, which folderOf loads from the file at its first use. Because later lines win when
 * parsed, replacing an output needs no rewriting of the file. One mutex guards the copies and the
 * appends.
 */
#include "SourceRecords.h"

namespace {

// An unescaped line end in a name would split its record in two. Tabs can stay, since the name is
// the last field and the parser looks for no tab after the second.
std::string escaped(const std::string& name) {
  std::string text;
  for (const char c : name) {
    if (c == '\\') {
      text += "\\\\";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else {
      text += c;
    }
  }
  return text;
}

bool unescaped(const std::string& text, std::string& name) {
  name.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      name += text[i];
      continue;
    }
    // A backslash at the very end has nothing to escape, so the line is refused.
    if (++i == text.size()) return false;
    const char c = text[i];
    if (c != '\\' && c != 'n' && c != 'r') return false;
    name += c == 'n' ? '\n' : c == 'r' ? '\r' : '\\';
  }
  return true;
}

}  // namespace

std::string recordLine(const std::string& name, const OutputSource& source) {
  return source.picture + "\t" + source.options + "\t" + escaped(name) + "\n";
}

std::map<std::string, OutputSource> parseRecord(const std::string& text) {
  std::map<std::string, OutputSource> entries;
  for (size_t at = 0; at < text.size();) {
    // A last line without a line end is still read: find gives npos, and min turns it into the
    // text's size.
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t first = line.find('\t');
    // With no first tab, first + 1 would wrap to 0, so the second search is left out.
    const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    std::string name;
    if (second == std::string::npos || !unescaped(line.substr(second + 1), name) || name.empty()) continue;
    entries[name] = {line.substr(0, first), line.substr(first + 1, second - first - 1)};
  }
  return entries;
}

// The caller must hold mutex_. The reference stays valid as other folders are added, since a
// std::map does not move its elements.
SourceRecords::Folder& SourceRecords::folderOf(const std::string& output, std::string& record,
                                               std::string& name) const {
  const size_t start = nameStartOf(output, files_.pathRules());
  name = output.substr(start);
  record = output.substr(0, start) + kSourceRecordName;
  // The entry is made even if there is no record file or it cannot be read, so that folder counts
  // as empty and is not tried again.
  const auto [found, added] = folders_.try_emplace(files_.comparableName(record));
  if (added) {
    std::vector<uint8_t> bytes;
    std::string error;
    // A record file of a whole disc's outputs takes a few kilobytes.
    if (files_.exists(record) && files_.readStart(record, 64u << 20, bytes, error))
      found->second = parseRecord(std::string(bytes.begin(), bytes.end()));
  }
  return found->second;
}

bool SourceRecords::find(const std::string& output, OutputSource& source) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::string record, name;
  const Folder& folder = folderOf(output, record, name);
  const auto found = folder.find(name);
  if (found == folder.end()) return false;
  source = found->second;
  return true;
}

bool SourceRecords::add(const std::string& output, const OutputSource& source, std::string& error) {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::string record, name;
  Folder& folder = folderOf(output, record, name);
  // The file comes first: if the append fails, the copy in memory does not claim a record that the
  // file lacks.
  if (!files_.appendToFile(record, recordLine(name, source), error)) {
    error = "cannot record what " + output + " was written from in " + record + ": " + error;
    return false;
  }
  folder[name] = source;
  return true;
}

// The picture is compared before the options, so an output that differs in both is reported as
// another picture's.
std::string differentSource(const SourceRecords& records, const std::string& output, const OutputSource& source) {
  OutputSource recorded;
  if (!records.find(output, recorded))
    return output + " exists already, and no record beside it says what it was written from (--force replaces it)";
  if (recorded.picture != source.picture)
    return output + " exists already, written from another picture (another disc's?): it is kept, and this one " +
           "is not written (--force replaces it; -o DIR of its own keeps both)";
  if (recorded.options != source.options)
    return output + " exists already, written with other options (" + recorded.options + ", not " +
           source.options + "): --force replaces it";
  return {};
}
