#pragma once
// The JSON texts that --info --json writes.
#include <string>

// A JSON string of text: quotes, backslashes and control bytes escaped; bytes that are no
// UTF-8 replaced by U+FFFD, since JSON texts are UTF-8.
std::string jsonString(const std::string& text);
