#pragma once
// How the platform's file names are built: Windows takes \ and / between folders and a
// drive before a name ("C:name"); POSIX takes / alone, and \ and : are parts of names.
#include <cctype>
#include <string>

struct PathRules {
  const char* separators;  // between a folder and a name
  bool drives;             // "C:" may start a path
  char separator;          // added between a folder and a name when neither shows one
};

// Where path's last name starts: after its last separator, else after its drive.
inline size_t nameStartOf(const std::string& path, const PathRules& rules) {
  const size_t separator = path.find_last_of(rules.separators);
  if (separator != std::string::npos) return separator + 1;
  const bool drive = rules.drives && path.size() >= 2 && path[1] == ':' &&
                     std::isalpha(static_cast<unsigned char>(path[0]));
  return drive ? 2 : 0;
}
