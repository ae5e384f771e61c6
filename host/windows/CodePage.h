#pragma once
// The host's strings are in the process's ANSI code page: the one the A functions and the
// module's file names use. The program's manifest makes it UTF-8; these convert to and from
// UTF-16 for the W functions and the console.
#include <windows.h>

#include <string>

std::wstring toWide(const std::string& text, UINT codePage = CP_ACP);

// False when text holds a character that the code page cannot represent (or a lone
// surrogate): the result would name another file.
bool fromWide(const std::wstring& text, UINT codePage, std::string& result);
