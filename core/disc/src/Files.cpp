/*
 * Finds the file a sheet names, though the name may carry another system's path or another letter
 * case. The name is cut into parts and tried below the sheet's folder, first as written and then
 * as the folders spell it. A name that leads elsewhere is reduced to its last part and looked for
 * beside the sheet.
 */
#include "disc/Files.h"

#include <algorithm>
#include <cctype>

namespace disc {
namespace {

bool sameLetters(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The parts of a name between / and \, without "." and empty ones.
std::vector<std::string> partsOf(const std::string& name) {
  std::vector<std::string> parts;
  for (size_t at = 0; at <= name.size();) {
    const size_t end = std::min(name.find_first_of("/\\", at), name.size());
    const std::string part = name.substr(at, end - at);
    // A ".." is kept, so that openSheetFile can tell a name that leaves the folder.
    if (!part.empty() && part != ".") parts.push_back(part);
    at = end + 1;
  }
  return parts;
}

// The path of the parts below folder, each part as the folder beside it spells it where
// it holds it in another letter case only.
std::string inTheirCase(const Files& files, const std::string& folder, const std::vector<std::string>& parts) {
  std::string path = folder;
  std::vector<std::string> names;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string part = parts[i];
    // The closing slash is taken off for the listing, except where the path is the root alone. An
    // exact match wins; a folder that cannot be listed leaves the part as written.
    if (files.listFolder(path.size() > 1 ? path.substr(0, path.size() - 1) : path, names) &&
        std::find(names.begin(), names.end(), part) == names.end()) {
      // Where several names differ only in case, sorting makes the choice independent of the order
      // the folder lists them in.
      std::sort(names.begin(), names.end());
      const auto other = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return sameLetters(n, part); });
      if (other != names.end()) part = *other;
    }
    path += part + (i + 1 < parts.size() ? "/" : "");
  }
  return path;
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

}  // namespace

std::unique_ptr<pcd::ByteSource> openSheetFile(const Files& files, const std::string& sheet, const std::string& name,
                                               std::string& found, std::string& error) {
  const size_t slash = sheet.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : sheet.substr(0, slash + 1);
  const bool drive = name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
  const bool absolute = drive || (!name.empty() && (name[0] == '/' || name[0] == '\\'));
  const std::vector<std::string> parts = partsOf(drive ? name.substr(2) : name);
  // C:\dumps\a.bin, /dumps/a.bin and ../a.bin all count as outside, and of each only a.bin is
  // tried.
  const bool outside = absolute || std::find(parts.begin(), parts.end(), "..") != parts.end();
  if (parts.empty() || parts.back() == "..") {
    error = "it names no file";
    return nullptr;
  }
  // Relative paths below the sheet's folder, in the order tried.
  std::vector<std::vector<std::string>> below;
  if (!outside) below.push_back(parts);
  // For sub/a.bin inside the folder, a.bin beside the sheet is the second choice, tried when sub
  // does not have it.
  if (outside || parts.size() > 1) below.push_back({parts.back()});
  std::vector<std::string> tried;
  std::string reason;
  for (const std::vector<std::string>& relative : below) {
    for (const std::string& path : {folder + joined(relative, "/"), inTheirCase(files, folder, relative)}) {
      // Both spellings are often the same path, which is then opened and reported once.
      if (std::find(tried.begin(), tried.end(), path) != tried.end()) continue;
      tried.push_back(path);
      if (std::unique_ptr<pcd::ByteSource> file = files.open(path, reason)) {
        found = path;
        return file;
      }
    }
  }
  // After a failure a path is given back only if it was the single candidate and the name stayed
  // inside the folder; otherwise no one path stands for the name. The reason in the error is that
  // of the last try.
  found = tried.size() == 1 && !outside ? tried.front() : "";
  std::string names;
  for (size_t i = 0; i < tried.size(); ++i) names += (i == 0 ? "" : i + 1 == tried.size() ? " and " : ", ") + tried[i];
  error = outside ? "a name outside the sheet's folder, which is not read; tried " + names + " beside the sheet: " + reason
          : tried.size() > 1 ? "tried " + names + ": " + reason
                             : reason;
  return nullptr;
}

}  // namespace disc
