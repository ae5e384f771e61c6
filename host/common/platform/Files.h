#pragma once
// Files and folders by name, as the converter asks the system for them: POSIX calls for the
// native program, Win32 ones for the Windows program.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FolderListing.h"
#include "OutputFile.h"
#include "disc/Files.h"

// FolderListing's path rules and folders, and the rest.
class Files : public FolderListing {
 public:
  // Two names of the same file give the same text (full paths; on Windows, in one case).
  virtual std::string comparableName(const std::string& path) const = 0;
  // Why the system cannot give a file path's last name ("" when it can).
  virtual std::string unusableName(const std::string& path) const = 0;
  virtual bool exists(const std::string& path) const = 0;
  // The name an existing file has where it differs from path's last name only as the system
  // ignores (letter case on Windows); "" when it has that very name, or none.
  virtual std::string otherSpelling(const std::string& path) const = 0;
  // Makes the folder in an existing parent; true when it exists afterwards, else false
  // with the system's reason.
  virtual bool makeFolder(const std::string& path, std::string& error) const = 0;
  // Up to bytes bytes from the start of the file, no more memory taken than the file holds;
  // false with the system's reason.
  virtual bool readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                         std::string& error) const = 0;
  // Adds text at the end of the file, made when missing, in one write; false with the
  // system's reason.
  virtual bool appendToFile(const std::string& path, const std::string& text, std::string& error) const = 0;
  // An output to be written, not yet created.
  virtual std::unique_ptr<OutputFile> newOutputFile() const = 0;
  // The files of disc images, read by the platform's own file reads.
  virtual const disc::Files& discFiles() const = 0;
};
