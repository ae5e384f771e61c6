/*
 * Writes the tag files that make an output folder a BagIt bag, and checks such a bag against its
 * manifests. Both directions list the files under data/, put paths into Hashed items and let
 * hashAll fill in the digests from several threads. Paths inside the bag use / on every system,
 * and systemPath turns them into the system's names only when a file is opened or reported. The
 * payload must be complete before writeBag runs, since its digests go into the manifest, whose own
 * digest goes into the tag manifest.
 */
#include "Bag.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <map>
#include <set>
#include <thread>

#include "FileDigest.h"
#include "Sha256.h"
#include "UtcTime.h"

namespace {

// A payload file: a 16-bit 16Base TIFF takes about 36 MB.
constexpr uint64_t kMaxFileBytes = 1u << 30;

// Adds the separator only where folder does not already end in one: "out" and "out/" both give
// "out/data" with / as separator, and an empty folder gives "data" alone.
std::string joined(const std::string& folder, const std::string& name, const PathRules& rules) {
  const bool separated = !folder.empty() && nameStartOf(folder, rules) == folder.size();
  return folder + (separated || folder.empty() ? "" : std::string(1, rules.separator)) + name;
}

// Every file below folder, as paths relative to it with / between names, in name order.
void listFiles(const Files& files, const std::string& folder, const std::string& relative,
               std::vector<std::string>& found) {
  std::vector<std::string> names;
  if (!files.listFolder(folder, names)) return;
  // Makes the order independent of how the system lists a folder, so the same files give the same
  // manifest. Sorting is by name within each folder: files in folder "a" come before a file "a.b",
  // although "a.b" sorts before "a/x" as text.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = joined(folder, name, files.pathRules());
    const std::string inBag = relative.empty() ? name : relative + "/" + name;
    if (files.isFolder(path)) {
      listFiles(files, path, inBag, found);
    } else {
      found.push_back(inBag);
    }
  }
}

// The bag's path (data/a/b.tif) as the system names it below folder.
std::string systemPath(const std::string& folder, const std::string& inBag, const PathRules& rules) {
  std::string path = inBag;
  std::replace(path.begin(), path.end(), '/', rules.separator);
  return joined(folder, path, rules);
}

// One file's place in the work list. hashAll leaves either a digest or an error in it; an empty
// digest means that it is still to be hashed. Items built with a digest keep size 0.
struct Hashed {
  explicit Hashed(std::string path, std::string digest = {}) : path(std::move(path)), digest(std::move(digest)) {}
  std::string path;  // in the bag
  std::string digest, error;
  uint64_t size = 0;
};

// Hashes each file, threads at a time, those this run wrote from their recorded digests.
void hashAll(const Files& files, const HashingFiles* written, const std::string& folder, std::vector<Hashed>& items,
             uint32_t threads) {
  // Each next++ hands an index to one thread only, so the threads write to different items and
  // need no lock. The vector must not grow or shrink until they are joined.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < items.size(); i = next++) {
      Hashed& item = items[i];
      const std::string path = systemPath(folder, item.path, files.pathRules());
      // written is null when a bag is verified, so every file is then read again. When a bag is
      // written, a file without a recorded digest falls through to the read below.
      if (written) item.digest = written->digestOf(path, item.size);
      if (!item.digest.empty()) continue;
      std::vector<uint8_t> bytes;
      if (!files.readStart(path, static_cast<size_t>(kMaxFileBytes), bytes, item.error)) continue;
      hash::Sha256 sha;
      sha.update(bytes.data(), bytes.size());
      item.digest = sha.hex();
      item.size = bytes.size();
    }
  };
  std::vector<std::thread> workers;
  // At least one thread when there is work, and never more than there are files: 16 threads for 3
  // files start 3, 0 threads count as 1, and an empty list starts none.
  for (size_t i = 0; i < std::min<size_t>(std::max(threads, 1u), items.size()); ++i) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();
}

bool writeFile(const Files& files, const std::string& path, const std::string& text, std::string& error) {
  const std::unique_ptr<OutputFile> output = files.newOutputFile();
  // Stops at the first step that fails, leaving its reason in error. commit(true) lets a bag be
  // written again over its earlier tag files.
  return output->create(path, error) && output->write(text.data(), text.size(), error) && output->commit(true, error);
}

// Two spaces part digest and path. The path is encoded so that a line break in a file's name
// cannot split its entry.
std::string manifestOf(const std::vector<Hashed>& items) {
  std::string text;
  for (const Hashed& item : items) text += item.digest + "  " + bagPathEncoded(item.path) + "\n";
  return text;
}

// A manifest's lines: path in the bag to digest; false when one cannot be read.
bool parseManifest(const std::string& text, std::map<std::string, std::string>& entries, std::string& bad) {
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    // The last line may lack its line feed; at then passes the end of the text and the loop stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const size_t space = line.find_first_of(" \t");
    const size_t path = space == std::string::npos ? space : line.find_first_not_of(" \t", space);
    std::string decoded;
    // The digest must be exactly 64 characters, and the path is the whole rest of the line after
    // the blanks. With two spaces, space is 64 and path is 66, so "data/a b.tif" keeps its inner
    // space.
    if (path == std::string::npos || space != 64 || !bagPathDecoded(line.substr(path), decoded)) {
      bad = line;
      return false;
    }
    std::string digest = line.substr(0, space);
    // Digests are compared as text later, so the digits are brought to one case here.
    std::transform(digest.begin(), digest.end(), digest.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    entries[decoded] = digest;
  }
  return true;
}

}  // namespace

std::string bagPayloadFolder(const std::string& folder, const PathRules& rules) { return joined(folder, "data", rules); }

// "%" has to be encoded as well, or a file really named "a%0A.tif" would come back with a line
// feed. It is written as "a%250A.tif".
std::string bagPathEncoded(const std::string& path) {
  std::string text;
  for (const char c : path) {
    if (c == '%') {
      text += "%25";
    } else if (c == '\n') {
      text += "%0A";
    } else if (c == '\r') {
      text += "%0D";
    } else {
      text += c;
    }
  }
  return text;
}

// Undoes bagPathEncoded, taking hex letters in either case. Any other code after "%" is refused,
// and so is an empty path.
bool bagPathDecoded(const std::string& text, std::string& path) {
  path.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      path += text[i];
      continue;
    }
    // A "%" at the very end gives an empty code, which is refused: substr accepts a start equal to
    // the size.
    const std::string code = text.substr(i + 1, 2);
    if (code == "25") {
      path += '%';
    } else if (code == "0A" || code == "0a") {
      path += '\n';
    } else if (code == "0D" || code == "0d") {
      path += '\r';
    } else {
      return false;
    }
    // Skips the two digits, while the loop's own step passes the "%". What was decoded is not
    // looked at again, so "%250A" becomes "%0A" and no line feed.
    i += 2;
  }
  return !path.empty();
}

std::string writeBag(const HashingFiles& files, const std::string& folder, const std::string& software,
                     uint32_t threads) {
  const PathRules& rules = files.pathRules();
  std::vector<std::string> payload;
  // Starting from "data" gives each path the "data/" prefix that the manifest needs.
  listFiles(files, bagPayloadFolder(folder, rules), "data", payload);
  std::vector<Hashed> items;
  for (const std::string& path : payload) items.emplace_back(path);
  hashAll(files, &files, folder, items, threads);
  uint64_t octets = 0;
  for (const Hashed& item : items) {
    // The first file that could not be hashed ends the work before any tag file is written, so no
    // manifest is made with a digest lacking.
    if (!item.error.empty()) return systemPath(folder, item.path, rules) + ": " + item.error;
    octets += item.size;
  }
  const UtcTime now = utcTime(static_cast<uint32_t>(std::time(nullptr)));
  char date[16];
  std::snprintf(date, sizeof date, "%04u-%02u-%02u", static_cast<unsigned>(now.year), static_cast<unsigned>(now.month),
                static_cast<unsigned>(now.day));
  // Payload-Oxum is the payload's bytes, a point and its count of files: two files of 1000 and 24
  // bytes give "1024.2".
  const std::vector<std::pair<std::string, std::string>> tags = {
      {"bagit.txt", "BagIt-Version: 1.0\nTag-File-Character-Encoding: UTF-8\n"},
      {"bag-info.txt", std::string("Bagging-Date: ") + date + "\nPayload-Oxum: " + std::to_string(octets) + "." +
                           std::to_string(items.size()) + "\nBag-Software-Agent: " + software + "\n"},
      {"manifest-sha256.txt", manifestOf(items)},
  };
  std::vector<Hashed> tagItems;
  std::string error;
  for (const auto& [name, text] : tags) {
    if (!writeFile(files, joined(folder, name, rules), text, error)) return joined(folder, name, rules) + ": " + error;
    // Hashes the text just written from memory, so the tag files are not read back.
    hash::Sha256 sha;
    sha.update(text.data(), text.size());
    tagItems.emplace_back(name, sha.hex());
  }
  // Written last and from the other tag files' digests; it does not list itself.
  const std::string tagManifest = joined(folder, "tagmanifest-sha256.txt", rules);
  return writeFile(files, tagManifest, manifestOf(tagItems), error) ? "" : tagManifest + ": " + error;
}

// Returns -1 before any hashing when the version line or a manifest is unusable. Otherwise both
// directions are compared: files named by a manifest against the disk, then files under data/
// against the manifest.
long verifyBag(const Files& files, const std::string& folder, uint32_t threads, Console& console) {
  const PathRules& rules = files.pathRules();
  const auto read = [&](const char* name, std::string& text) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!files.readStart(joined(folder, name, rules), 64u << 20, bytes, error)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
  };
  std::string bagit, payloadText, tagText, info;
  // 14 is the length of "BagIt-Version:". The version number after it is not examined.
  if (!read("bagit.txt", bagit) || bagit.compare(0, 14, "BagIt-Version:") != 0) {
    console.error("pcd2bmp: " + folder + ": no bag (no bagit.txt that names its version)");
    return -1;
  }
  std::map<std::string, std::string> payload, tagged;
  std::string bad;
  // The payload manifest is required, while the tag manifest may be absent, which leaves tagged
  // empty. bad stays empty when a file could not be read at all, so the message then quotes no
  // line.
  if (!read("manifest-sha256.txt", payloadText) || !parseManifest(payloadText, payload, bad) ||
      (read("tagmanifest-sha256.txt", tagText) && !parseManifest(tagText, tagged, bad))) {
    console.error("pcd2bmp: " + folder + ": a manifest that cannot be read" + (bad.empty() ? "" : ": " + bad));
    return -1;
  }
  std::vector<std::string> present;
  listFiles(files, bagPayloadFolder(folder, rules), "data", present);
  std::vector<Hashed> items;
  for (const auto& [path, digest] : payload) items.emplace_back(path);
  for (const auto& [path, digest] : tagged) items.emplace_back(path);
  hashAll(files, nullptr, folder, items, threads);
  long differences = 0;
  uint64_t octets = 0;
  // Differences are reported through here, so the count returned matches the lines written.
  const auto say = [&](const std::string& path, const std::string& what) {
    ++differences;
    console.out(systemPath(folder, path, rules) + ": " + what);
  };
  for (const Hashed& item : items) {
    const bool isPayload = payload.count(item.path) > 0 && item.path.compare(0, 5, "data/") == 0;
    const std::string& expected = isPayload ? payload[item.path] : tagged[item.path];
    if (!item.error.empty()) {
      say(item.path, "gone (" + item.error + ")");
    } else if (item.digest != expected) {
      say(item.path, "changed: its SHA-256 is " + item.digest + ", the manifest's " + expected);
    }
    // A file that could not be read still has size 0 and adds nothing.
    if (isPayload) octets += item.size;
  }
  for (const std::string& path : present) {
    if (!payload.count(path)) say(path, "added: in data/ but in no manifest");
  }
  for (const auto& [path, digest] : payload) {
    if (path.compare(0, 5, "data/") != 0) say(path, "named by the manifest outside data/");
  }
  if (read("bag-info.txt", info)) {
    const size_t at = info.find("Payload-Oxum: ");
    const std::string oxum = std::to_string(octets) + "." + std::to_string(present.size());
    // 14 is the length of "Payload-Oxum: ". With the label at 25 and the line feed at 45, the
    // value is the 45 - 25 - 14 = 6 characters from 39, such as "1024.2". Without a line feed the
    // length is huge and substr stops at the end of the text.
    const std::string stated = at == std::string::npos ? "" : info.substr(at + 14, info.find('\n', at) - at - 14);
    // Compared only when nothing else differs, since a changed or added file can shift the totals
    // too and would be reported twice. A bag-info.txt that is absent or has no such line is no
    // difference.
    if (!stated.empty() && stated != oxum && differences == 0) say("bag-info.txt", "Payload-Oxum " + stated + ", the payload's " + oxum);
  }
  console.error(std::to_string(items.size()) + " files checked, " + std::to_string(differences) +
                (differences == 1 ? " difference" : " differences"));
  return differences;
}
