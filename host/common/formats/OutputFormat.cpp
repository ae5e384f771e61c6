#include "OutputFormat.h"

#include <cctype>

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

bool endsWith(const std::string& name, const char* extension) {
  return name.size() > std::char_traits<char>::length(extension) && endsWithIgnoringCase(name, extension);
}

}  // namespace

// Letter case is ignored for ASCII letters only: the names are UTF-8.
bool sameLetters(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

bool endsWithIgnoringCase(const std::string& name, const char* ending) {
  const size_t length = std::char_traits<char>::length(ending);
  return name.size() >= length && sameLetters(name.c_str() + name.size() - length, ending);
}

bool parseFormat(const std::string& name, OutputFormat& format) {
  for (const Known& entry : kFormats) {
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
      if (extension) list += (list.empty() ? "" : ", ") + std::string(extension);
    }
  }
  return list;
}

const char* nameOf(OutputFormat format) { return known(format).name; }
