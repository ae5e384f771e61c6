#include "disc/Files.h"

namespace disc {

std::string besideSheet(const std::string& sheet, const std::string& name) {
  const bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\' ||
                                          (name.size() > 2 && name[1] == ':' && (name[2] == '\\' || name[2] == '/')));
  const size_t slash = sheet.find_last_of("/\\");
  if (absolute || slash == std::string::npos) return name;
  return sheet.substr(0, slash + 1) + name;
}

}  // namespace disc
