#pragma once
// How the platform's file names are built: Windows takes \ and / between folders and a
// drive's colon ("C:name"); POSIX takes / alone, and a \ is part of a name.
struct PathRules {
  const char* separators;  // between a folder and a name
  const char* nameStarts;  // after any of these a path's last name begins
  char separator;          // added between a folder and a name when neither shows one
};
