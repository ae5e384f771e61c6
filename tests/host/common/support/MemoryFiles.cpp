/*
 * Keeps files and folders in two maps under a normalised key, with the last name as the caller
 * spelled it beside each, so lookups ignore differences of spelling while listings show the
 * original. Callers' paths go through key before a lookup, and parentKey of a key names the folder
 * that must hold it. An Output gathers its bytes on its own and enters the map in commit. The
 * mutex is recursive because locked methods call others that lock it.
 */
#include "MemoryFiles.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace {

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Written to memory; the file takes its name only on commit, as the platforms' outputs do.
class MemoryFiles::Output final : public OutputFile {
 public:
  explicit Output(const MemoryFiles& files) : files_(files) {}
  // An output dropped before a successful commit leaves no file and just lowers the count; commit
  // clears created_, so a committed one is not counted down twice.
  ~Output() override {
    if (created_) --files_.openOutputs_;
  }

  bool create(const std::string& output, std::string& error) override {
    // A bare name such as a.tif has the parent key "", which the constructor puts in, so it can be
    // created with no folder added.
    if (!files_.isFolder(files_.parentKey(files_.key(output)))) {
      error = "no such folder";
      return false;
    }
    output_ = output;
    created_ = true;
    ++files_.openOutputs_;
    return true;
  }
  bool write(const void* data, size_t bytes, std::string&) override {
    const auto* from = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), from, from + bytes);
    return true;
  }
  bool commit(bool replace, std::string& error) override {
  // Held from the check to the insertion, so of two outputs committed to one name without replace,
  // the second sees the first and fails. A refused commit keeps created_ and the bytes, so it can
  // be tried again with replace.
  const std::lock_guard<std::recursive_mutex> lock(files_.mutex_);
    if (!replace && files_.exists(output_)) {
      error = "exists";
      return false;
    }
    files_.files_[files_.key(output_)] = {output_.substr(nameStartOf(output_, files_.rules_)), bytes_};
    created_ = false;
    --files_.openOutputs_;
    return true;
  }

 private:
  const MemoryFiles& files_;
  std::string output_;
  std::vector<uint8_t> bytes_;
  bool created_ = false;
};

MemoryFiles::MemoryFiles(Rules rules)
    : rules_(rules == Rules::Posix ? PathRules{"/", false, '/'} : PathRules{"\\/", true, '/'}),
      caseBlind_(rules == Rules::Windows) {
  folders_[""] = "";
}

// Windows rules turn .\Out\\A.TIF into out/a.tif: runs of separators become one /, the leading ./
// goes, then the letters are lowered. The path . gives "", the current folder, and a lone / stays.
std::string MemoryFiles::key(const std::string& path) const {
  std::string key;
  for (const char c : path) {
    const bool separator = std::string(rules_.separators).find(c) != std::string::npos;
    if (separator && !key.empty() && key.back() == '/') continue;
    key += separator ? '/' : c;
  }
  if (key.size() > 1 && key.back() == '/') key.pop_back();
  if (key.compare(0, 2, "./") == 0) key.erase(0, 2);
  if (key == ".") key.clear();
  return caseBlind_ ? lowerCase(key) : key;
}

// a/b gives a, b gives "", and /b gives / rather than "", which would be the current folder.
std::string MemoryFiles::parentKey(const std::string& key) const {
  const size_t slash = key.find_last_of('/');
  return slash == std::string::npos ? "" : key.substr(0, slash == 0 ? 1 : slash);
}

std::string MemoryFiles::trimmed(std::string path) const {
  while (!path.empty() && std::string(rules_.separators).find(path.back()) != std::string::npos) path.pop_back();
  return path;
}

void MemoryFiles::addFolder(const std::string& path) {
  // Climbs from the path towards its top, adding each level, and stops at the first folder already
  // there. a/b/ adds a/b named b, then a; trimming first keeps the name from being empty.
  for (std::string spelled = trimmed(path); !key(spelled).empty() && !folders_.count(key(spelled));) {
    const size_t name = nameStartOf(spelled, rules_);
    folders_.emplace(key(spelled), spelled.substr(name));
    if (name == spelled.size()) break;  // a drive
    spelled = trimmed(spelled.substr(0, name));
  }
}

void MemoryFiles::addFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  addFolder(path.substr(0, nameStartOf(path, rules_)));
  files_[key(path)] = {path.substr(nameStartOf(path, rules_)), bytes};
}

void MemoryFiles::remove(const std::string& path) {
  files_.erase(key(path));
  folders_.erase(key(path));
}

std::vector<uint8_t> MemoryFiles::bytes(const std::string& path) const {
  const std::lock_guard<std::recursive_mutex> lock(mutex_);
  const auto found = files_.find(key(path));
  return found == files_.end() ? std::vector<uint8_t>{} : found->second.second;
}

std::vector<std::string> MemoryFiles::filePaths() const {
  std::vector<std::string> paths;
  for (const auto& [path, file] : files_) paths.push_back(path);
  return paths;
}

std::string MemoryFiles::comparableName(const std::string& path) const { return key(path); }

std::string MemoryFiles::unusableName(const std::string& path) const {
  // The search starts at the last name, so a '*' in a folder's name passes.
  return path.find('*', nameStartOf(path, rules_)) != std::string::npos ? "'*' cannot be part of a name here" : "";
}

bool MemoryFiles::exists(const std::string& path) const {
  const std::lock_guard<std::recursive_mutex> lock(mutex_);
  return files_.count(key(path)) > 0 || folders_.count(key(path)) > 0;
}

std::string MemoryFiles::otherSpelling(const std::string& path) const {
  const std::lock_guard<std::recursive_mutex> lock(mutex_);
  const auto found = files_.find(key(path));
  if (found == files_.end()) return {};
  const std::string& spelled = found->second.first;
  // Compares the last name alone: with Scan.tif stored, SCAN.TIF under Windows rules gives
  // Scan.tif, while a difference in the folders gives "".
  return spelled == path.substr(nameStartOf(path, rules_)) ? "" : spelled;
}

bool MemoryFiles::isFolder(const std::string& path) const {
  const std::lock_guard<std::recursive_mutex> lock(mutex_);
  return folders_.count(key(path)) > 0;
}

bool MemoryFiles::listFolder(const std::string& path, std::vector<std::string>& names) const {
  const std::string folder = key(path);
  if (!folders_.count(folder)) return false;
  names.clear();
  // In no order, as the systems give them: the reverse of the map's.
  for (const auto& [file, entry] : files_) {
    if (parentKey(file) == folder) names.insert(names.begin(), entry.first);
  }
  for (const auto& [sub, name] : folders_) {
    // The "" folder is its own parent by parentKey and would otherwise list itself.
    if (!sub.empty() && parentKey(sub) == folder) names.insert(names.begin(), name);
  }
  return true;
}

bool MemoryFiles::makeFolder(const std::string& path, std::string& error) const {
  const std::lock_guard<std::recursive_mutex> lock(mutex_);
  const std::string folder = key(path);
  if (folders_.count(folder)) return true;
  if (files_.count(folder)) {
    error = "a file has that name";
    return false;
  }
  // Makes one level, unlike addFolder: a/b fails until a is there.
  if (!folders_.count(parentKey(folder))) {
    error = "no such folder";
    return false;
  }
  folders_.emplace(folder, trimmed(path).substr(nameStartOf(trimmed(path), rules_)));
  return true;
}

bool MemoryFiles::readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                            std::string& error) const {
  const std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Recorded before the lookup, so failed reads count too.
  startsRead_.push_back(path);
  const auto found = files_.find(key(path));
  if (found == files_.end()) {
    error = "no such file";
    return false;
  }
  const std::vector<uint8_t>& all = found->second.second;
  data.assign(all.begin(), all.begin() + static_cast<ptrdiff_t>(std::min(bytes, all.size())));
  return true;
}

bool MemoryFiles::appendToFile(const std::string& path, const std::string& text, std::string& error) const {
  const std::lock_guard<std::recursive_mutex> lock(mutex_);
  const std::string file = key(path);
  if (!folders_.count(parentKey(file)) || folders_.count(file)) {
    error = "no such folder";
    return false;
  }
  // Creates the file when there is none; the stored spelling becomes that of the latest append.
  auto& entry = files_[file];
  entry.first = trimmed(path).substr(nameStartOf(trimmed(path), rules_));
  entry.second.insert(entry.second.end(), text.begin(), text.end());
  return true;
}

std::unique_ptr<OutputFile> MemoryFiles::newOutputFile() const { return std::make_unique<Output>(*this); }

namespace {

// A file's bytes, held by the source that reads them.
class HeldBytes final : public pcd::ByteSource {
 public:
  explicit HeldBytes(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  uint64_t size() const override { return bytes_.size(); }
  bool read(uint64_t offset, void* dst, size_t n) override {
    // Reads all n bytes or none. Subtracting avoids an overflow of offset + n: of 10 bytes, offset
    // 8 and n 3 fail because 3 > 2.
    if (offset > bytes_.size() || n > bytes_.size() - offset) return false;
    std::copy_n(bytes_.begin() + static_cast<ptrdiff_t>(offset), n, static_cast<uint8_t*>(dst));
    return true;
  }

 private:
  const std::vector<uint8_t> bytes_;
};

}  // namespace

std::unique_ptr<pcd::ByteSource> MemoryFiles::DiscFiles::open(const std::string& path, std::string& error) const {
  if (!files_.exists(path) || files_.isFolder(path)) {
    error = "no such file";
    return nullptr;
  }
  // The source gets its own copy, so it goes on reading what the file held at the open even if
  // that file is replaced or removed later.
  return std::make_unique<HeldBytes>(files_.bytes(path));
}
