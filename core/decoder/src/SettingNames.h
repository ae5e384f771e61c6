// The lookup that the library's settings share: a value's name in any letter case.
#pragma once

#include <cstddef>

namespace pcd {

template <typename Value>
struct NamedValue {
  const char* name;  // lower case
  Value value;
};

inline bool equalsIgnoringCase(const char* text, const char* lower) {
  for (; *lower != '\0'; ++text, ++lower) {
    const char c = (*text >= 'A' && *text <= 'Z') ? static_cast<char>(*text - 'A' + 'a') : *text;
    if (c != *lower) return false;
  }
  return *text == '\0';
}

// False, value untouched, for a null text or one that names no entry.
template <typename Value, size_t count>
bool lookUpName(const char* text, const NamedValue<Value> (&names)[count], Value& value) {
  if (text == nullptr) return false;
  for (const NamedValue<Value>& entry : names) {
    if (equalsIgnoringCase(text, entry.name)) {
      value = entry.value;
      return true;
    }
  }
  return false;
}

}  // namespace pcd
