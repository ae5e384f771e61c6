#pragma once
// The page's module answers its worker in JSON: a text made safe as a JSON string.
#include <string>

// "text" with its quotes, backslashes and control bytes escaped; UTF-8 passes as it is.
std::string jsonString(const std::string& text);
