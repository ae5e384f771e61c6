/*
 * Maps output formats to their names and extensions and back, all from one table. Both lookups
 * scan it in order and set format only on a match, so a caller's default survives a false result.
 * A new format needs a row here, or known falls back to the first row.
 */
#include "OutputFormat.h"

#include <string>

#include "LetterCase.h"

namespace {

struct Known {
  OutputFormat format;
  const char* name;
  const char* extension;       // the one pcd2bmp gives
  const char* longExtension;  // another an output name may have, or null
};
constexpr Known kFormats[] = {{OutputFormat::Bmp, "BMP", ".bmp", nullptr},
                              {OutputFormat::Png, "PNG", ".png", nullptr},
                              {OutputFormat::Tiff, "TIFF", ".tif", ".tiff"},
                              {OutputFormat::Jpeg, "JPEG", ".jpg", ".jpeg"}};

const Known& known(OutputFormat format) {
  for (const Known& entry : kFormats)
    if (entry.format == format) return entry;
  return kFormats[0];
}

// The name must be longer than the extension, so a bare ".bmp" does not count as a BMP name.
bool endsWith(const std::string& name, const char* extension) {
  return name.size() > std::char_traits<char>::length(extension) && endsWithIgnoringCase(name, extension);
}

}  // namespace

bool parseFormat(const std::string& name, OutputFormat& format) {
  for (const Known& entry : kFormats) {
    // Compares with the display name, not the extensions: "jpeg" matches, "jpg" does not.
    if (sameLetters(name.c_str(), entry.name)) {
      format = entry.format;
      return true;
    }
  }
  return false;
}

bool formatOfName(const std::string& name, OutputFormat& format) {
  for (const Known& entry : kFormats) {
    if (endsWith(name, entry.extension) || (entry.longExtension && endsWith(name, entry.longExtension))) {
      format = entry.format;
      return true;
    }
  }
  return false;
}

const char* extensionOf(OutputFormat format) { return known(format).extension; }

std::string extensionList() {
  std::string list;
  for (const Known& entry : kFormats) {
    for (const char* extension : {entry.extension, entry.longExtension}) {
      // Formats without a second extension have null there, which is skipped.
      if (extension) list += (list.empty() ? "" : ", ") + std::string(extension);
    }
  }
  return list;
}

const char* nameOf(OutputFormat format) { return known(format).name; }
