#pragma once
// Files and folders by name through Win32, for the Windows program. Names are in the
// process's ANSI code page, UTF-8 by the program's manifest.
#include "Files.h"
#include "Win32DiscFiles.h"

class Win32Files final : public Files {
 public:
  // \ and / between folders, and drives; / is added under Wine, whose users type Unix paths,
  // \ on Windows.
  const PathRules& pathRules() const override;
  // The full path in one letter case: Windows names are compared without regard to case.
  std::string comparableName(const std::string& path) const override;
  // Why Windows cannot give a file path's last name: a character it keeps for itself, a
  // trailing dot or space (which it drops, naming another file), or a device's name (CON,
  // NUL, COM1, ... with any extension); "" when it can.
  std::string unusableName(const std::string& path) const override;
  bool exists(const std::string& path) const override;
  // The name the existing file has where it differs from path's last name in letter case
  // only; "" when it has that very name, or none.
  std::string otherSpelling(const std::string& path) const override;
  bool isFolder(const std::string& path) const override;
  bool listFolder(const std::string& path, std::vector<std::string>& names) const override;
  // True also when someone else made the folder meanwhile.
  bool makeFolder(const std::string& path, std::string& error) const override;
  bool readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                 std::string& error) const override;
  bool appendToFile(const std::string& path, const std::string& text, std::string& error) const override;
  std::unique_ptr<OutputFile> newOutputFile() const override;
  const disc::Files& discFiles() const override { return discFiles_; }

 private:
  const Win32DiscFiles discFiles_;
};
