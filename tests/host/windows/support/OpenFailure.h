#pragma once
// What pcd2bmp says when the module cannot open an input through our PCDLIB32.dll.
#include <string>

// "pcd2bmp: NAME: " followed by the module's text for a failed open and, in brackets, the
// library's reason.
std::string openFailure(const std::string& name, const std::string& reason);

// The library's reasons for a name that does not exist and for a file cut short at `bytes`.
std::string missingFileReason();
std::string tooShortReason(size_t bytes);
