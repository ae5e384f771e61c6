/*
 * Converts between a code page and UTF-16, calling the system twice each way: once for the length,
 * once to fill a string of that length.
 */
#include "CodePage.h"

std::wstring toWide(const std::string& text, UINT codePage) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // With an explicit size the length counts no terminating null, so the string has exactly the
  // text's characters.
  const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  if (length > 0) MultiByteToWideChar(codePage, 0, text.data(), size, &wide[0], length);
  return wide;
}

bool fromWide(const std::wstring& text, UINT codePage, std::string& result) {
  result.clear();
  if (text.empty()) return true;
  // CP_ACP is resolved first, so that an ANSI code page that is UTF-8 gets the UTF-8 flags below.
  if (codePage == CP_ACP) codePage = GetACP();
  // UTF-8 takes no default character; it reports what it cannot encode as an error instead.
  const bool utf8 = codePage == CP_UTF8;
  // Without the best-fit flag a character could silently become a similar one and usedDefault
  // would stay false.
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  const int size = static_cast<int>(text.size());
  BOOL usedDefault = FALSE;
  BOOL* defaulted = utf8 ? nullptr : &usedDefault;
  const int length =
      WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, defaulted);
  if (length <= 0 || usedDefault) return false;
  result.resize(static_cast<size_t>(length));
  WideCharToMultiByte(codePage, flags, text.data(), size, &result[0], length, nullptr, nullptr);
  return true;
}
