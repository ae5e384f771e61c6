// Text that came from a file (a name, a sheet's line, a header's field) as a message shows it
// on a terminal: a file may hold escape sequences that retitle or clear the terminal, NUL
// bytes, or a name a megabyte long.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pcd {

// A message line's bytes at most, beyond which its middle is left out: room for two long
// paths and a reason, or a list of a full disc's picture names.
constexpr size_t kShownBytes = 2048;

// text with each control byte (C0, DEL), each C1 control and each byte that is not part of
// valid UTF-8 written as \xNN, the characters that reorder a line (U+202A..U+202E,
// U+2066..U+2069) as \uNNNN; when that is longer than maxBytes (npos: never), its start and
// its end with " ... (N bytes left out) ... " between, so that a message's reason, at its
// end, stays.
std::string shownText(std::string_view text, size_t maxBytes = kShownBytes);

}  // namespace pcd
