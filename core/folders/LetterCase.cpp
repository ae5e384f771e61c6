#include "LetterCase.h"

#include <cctype>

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
