/*
 * Builds the expected error lines, taking the open failure's text from the module's strings and
 * the missing file's from win32ErrorText(), so that neither is spelled out here.
 */
#include "OpenFailure.h"

#include <windows.h>

#include "Product.h"
#include "Win32Error.h"
#include "Resource.h"

std::string openFailure(const std::string& name, const std::string& reason) {
  return "pcd2bmp: " + name + ": " + moduleString(IDS_ERR_OPEN) + " (" + reason + ")";
}

std::string missingFileReason() { return "unreadable: " + win32ErrorText(ERROR_FILE_NOT_FOUND); }

std::string tooShortReason(size_t bytes) {
  return "too short: the file ends at byte " + std::to_string(bytes) + ", the image needs 786432";
}
