#pragma once
// Names compared as a person reads them on a disc: ASCII letters in any case.
#include <string>

// Whether the texts are equal, or name ends with ending, ASCII letters in any case.
bool sameLetters(const char* a, const char* b);
bool endsWithIgnoringCase(const std::string& name, const char* ending);
